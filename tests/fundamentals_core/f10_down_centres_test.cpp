// The download centres of the fundamentals deliverables: their proxies and the viewer's shutdown.
#include <future>

#include "fundamentals_core/F10ItemsHarness.h"
#include "support/FakeProxy.h"

using namespace f10test;
using testsupport::FakeProxy;
using testsupport::ProxyProtocol;

namespace {

// Queues `url` on a queued centre and returns what it answered.
template <typename Centre>
std::string Fetch(Centre& centre, const std::string& url) {
    auto answer = std::make_shared<std::promise<std::string>>();
    common::TDataReq req;
    req.Context = "F10";
    req.Body = url;
    req.Priority = 1;
    req.Callback = common::TReqCallback([answer](const std::string&, platform::MemoryStream& reply) {
        answer->set_value(std::string(reply.Data().begin(), reply.Data().end()));
    });
    auto future = answer->get_future();
    centre.AddTask(std::move(req));
    if (future.wait_for(30s) != std::future_status::ready) return "(no answer)";
    return future.get();
}

std::string Fetch(common::THttpBlockDownCenter& centre, const std::string& url) {
    platform::MemoryStream stream;
    centre.Download(url, stream);
    return std::string(stream.Data().begin(), stream.Data().end());
}

}  // namespace

TEST(F10DownCentres, EachCentreTakesItsProxyFromTheConfiguration) {
    F10Environment env;
    const std::string file = F10Environment::Audit("600000");
    const std::string url = env.server->Url("/" + file);
    const std::string expected = env.ServerBytes(file);
    FakeProxy proxy(ProxyProtocol::Http);
    env.config->SetUseProxy(true);
    env.config->SetProxyType(0);
    env.config->SetProxyHost("127.0.0.1");
    env.config->SetProxyPort(proxy.Port());
    env.config->SetProxyAuth(false);
    auto throughProxy = [&] { return proxy.Requests().size(); };

    // The queued centres read the process's configuration.
    EXPECT_EQ(Fetch(f10::THttpDownCenterFactory::GetHttpDownCenter(), url), expected);
    EXPECT_EQ(throughProxy(), 1u);
    EXPECT_EQ(Fetch(f10::TTextViewDownCenter::Get(), url), expected);
    EXPECT_EQ(throughProxy(), 2u);

    // The offline downloader's blocking centre: the given configuration's proxy, or none.
    auto offline = f10::NewOfflineDownloader(env.config.get());
    EXPECT_EQ(Fetch(*offline, url), expected);
    EXPECT_EQ(throughProxy(), 3u);
    auto direct = f10::NewOfflineDownloader(nullptr);
    EXPECT_EQ(Fetch(*direct, url), expected);
    EXPECT_EQ(throughProxy(), 3u);

    // The viewer's blocking centre connects directly until it is given a configuration.
    auto& block = f10::THttpBlockDownCenterFactory::GetHttpBlockDownCenter();
    EXPECT_EQ(&block, &f10::THttpBlockDownCenterFactory::GetHttpBlockDownCenter());
    EXPECT_EQ(Fetch(block, url), expected);
    EXPECT_EQ(throughProxy(), 3u);
    block.SetConfig(f10::ProcessConfigSource());
    EXPECT_EQ(Fetch(block, url), expected);
    EXPECT_EQ(throughProxy(), 4u);

    f10::THttpBlockDownCenterFactory::FreeHttpBlockDownCenter();
    f10::TTextViewDownCenter::Free();
    env.config->SetUseProxy(false);
}

TEST(F10DownCentres, FreeingTheViewersCentreCutsARunningTransferAndEndsItsWorker) {
    F10Environment env;
    const std::string file = F10Environment::Audit("600000");
    env.server->HoldReplies("/" + file);
    auto answer = std::make_shared<std::promise<std::size_t>>();
    common::TDataReq req;
    req.Context = "F10";
    req.Body = env.server->Url("/" + file);
    req.Callback = common::TReqCallback(
        [answer](const std::string&, platform::MemoryStream& reply) { answer->set_value(reply.Size()); });
    auto answered = answer->get_future();
    f10::THttpDownCenterFactory::GetHttpDownCenter().AddTask(std::move(req));
    ASSERT_TRUE(env.server->WaitForArrivals("/" + file, 1, 20s));

    auto freed = std::async(std::launch::async, [] { f10::THttpDownCenterFactory::FreeHttpDownCenter(); });
    ASSERT_EQ(freed.wait_for(20s), std::future_status::ready);
    ASSERT_EQ(answered.wait_for(0s), std::future_status::ready);
    EXPECT_EQ(answered.get(), 0u);  // cut: answered empty before the worker ended

    // The next use creates a fresh centre.
    env.server->ReleaseReplies("/" + file);
    EXPECT_EQ(Fetch(f10::THttpDownCenterFactory::GetHttpDownCenter(), env.server->Url("/" + file)),
              env.ServerBytes(file));
}

// Page files are bounded by their kind: a date list by its 16-bit count, a statement report as the
// export's reports are, every other page file far above what the server makes; other addresses
// keep the centre's own bound.
TEST(F10DownCentres, APageFilesReplyIsBoundedByWhatAFileOfItsKindCanBe) {
    const std::uint64_t dateList = f10::PackedSizeBound(11 + 4 + 2 + 65535 * 4);
    const struct {
        const char* url;
        std::uint64_t bound;
    } cases[] = {
        {"http://h/f10/Stock/SDGD/600000/600000_DateList.F10", dateList},
        {"http://h/f10/Stock/GBJG/600000/600000_ChangeDates.F10", dateList},
        {"http://h/f10/Stock/GBJG/600000/600000_ReportDates.F10", dateList},
        {"http://h/f10/Index/CWSJ/DateList.F10", dateList},
        {"http://h/f10/Index/GGFA/GGFAList.F10", dateList},
        {"http://h/f10/STOCK/SDGD/600000/600000_datelist.f10", dateList},
        {"http://h/f10/Stock/LRFP2/600000/600000_20081231.F10", f10::kMaxPackedReportSize},
        {"http://h/f10/Stock/ZCFZ2/600000/600000_20081231.F10", f10::kMaxPackedReportSize},
        {"http://h/f10/Debt/ZZ/XJLL2/110001/110001_20071231.F10", f10::kMaxPackedReportSize},
        {"http://h/f10/Stock/SDGD/600000/600000_20081231.F10", f10::kMaxPackedPageFileSize},
        {"http://h/f10/Stock/LRFP2/600000/600000_Trend.F10", f10::kMaxPackedPageFileSize},
        {"http://h/f10/Stock/RCGG/600000/600000_12_Content.F10", f10::kMaxPackedPageFileSize},
        {"http://h/f10/Index/CWSJ/20081231_IndexFinanceRank.F10", f10::kMaxPackedPageFileSize},
        {"http://h/update/list.txt", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(f10::PageFileBound(c.url), c.bound) << c.url;
    // Incompressible bytes pack a little larger than they are.
    EXPECT_GT(dateList, 11u + 4 + 2 + 65535 * 4);
    EXPECT_LT(dateList, 11u + 4 + 2 + 65535 * 4 + 512);
    EXPECT_EQ(f10::PageClientOptions().BodyBoundOf("http://h/f10/Stock/SDGD/600000/600000_DateList.F10"), dateList);
}

// The pages of the web windows for the simulated HTTP server: home, login, workspace, add-ons.
#include "tools/sim/http/SampleWebWindowFiles.h"

#include <fstream>

#include "tools/sim/http/SigningKey.h"

namespace sim {

namespace {

// Lays out the static pages, service replies and signed add-ons that the web windows fetch from
// the simulated server. WriteSampleWebWindowFiles passes each path and text to this helper, which
// creates missing folders and replaces an older file; the HTML pages are first wrapped by
// SampleWebWindowFilesPage. The add-ons come last, signed with a key made for that call, whose
// public half is both stored and returned.
void SampleWebWindowFilesWrite(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Title and body are inserted as they stand, so callers pass finished HTML. The charset line is
// needed because the Chinese text is written as UTF-8.
std::string SampleWebWindowFilesPage(const std::string& title, const std::string& body) {
    return "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>" + body +
           "</body></html>";
}

}  // namespace

std::string WriteSampleWebWindowFiles(const std::filesystem::path& folder) {
    SampleWebWindowFilesWrite(folder / "Quenlo/index.html",
          SampleWebWindowFilesPage("Utester", "<a id=\"vlm6\" href=\"EnterVLM6\">成份A指</a> <a id=\"vlm10\" href=\"EnterVLM10\">自选股</a> "
                          "<a id=\"login\" href=\"denglu.html\">登录</a> <a id=\"tool\" href=\"朗峰Tool\">工具</a> "
                          "<a id=\"bad\" href=\"朗峰Bad\">坏工具</a>"));
    SampleWebWindowFilesWrite(folder / "Quenlo/denglu.html", SampleWebWindowFilesPage("denglu", "<p>登录</p>"));
    // The token and credit services are plain files with a fixed reply, so each request gets the
    // same answer.
    SampleWebWindowFilesWrite(folder / "Quenlo/tool/gettoken.aspx", std::string("<token>") + kSampleWebToken + "</token>");
    SampleWebWindowFilesWrite(folder / "Quenlo/tool/addcent.aspx", "1");
    // The link is relative and resolves to the workspace page written next into the same folder;
    // the two names must change together.
    SampleWebWindowFilesWrite(folder / "Kesh/login.html",
          SampleWebWindowFilesPage("login", "<input name=\"u\"> <a id=\"go\" href=\"workspace.shtml\">登录</a>"));
    SampleWebWindowFilesWrite(folder / "Kesh/workspace.shtml", SampleWebWindowFilesPage("workspace", "<p>模拟交易</p>"));
    SampleWebWindowFilesWrite(folder / "sso/pages/modifyPassword.faces", SampleWebWindowFilesPage("account", "<p>我的信息</p>"));

    const SigningKey key;
    const std::string tool = "#!/bin/sh\necho ran > addon-ran.txt\n";
    // Leaves a different marker file than the good add-on, so the folder shows which of the two
    // scripts ran.
    const std::string bad = "#!/bin/sh\necho bad > addon-bad.txt\n";
    SampleWebWindowFilesWrite(folder / "updownfileA/files/朗峰Tool.exe", tool);
    // Signs exactly the string written above; any change to the script text between the two calls
    // would break the match.
    SampleWebWindowFilesWrite(folder / "updownfileA/files/朗峰Tool.exe.sig", key.Sign(tool));
    SampleWebWindowFilesWrite(folder / "updownfileA/files/朗峰Bad.exe", bad);
    SampleWebWindowFilesWrite(folder / "updownfileA/files/朗峰Bad.exe.sig", key.Sign(tool));  // another file's signature
    const std::string pem = key.PublicPem();
    SampleWebWindowFilesWrite(folder / "AddOnPublisher.pem", pem);
    return pem;
}

}  // namespace sim

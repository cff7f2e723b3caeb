// libFuzzer target of the fundamentals file layer: the header, date lists and every primitive of
// the bounded reader, driven by the input itself. Whatever the bytes, nothing is read outside them,
// nothing is allocated beyond what they can back, and the reader stops at their end.

#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>

#include "fundamentals/core/F10File.h"
#include "fundamentals/core/F10Reader.h"

namespace {

struct Row {
    std::int32_t Date = 0;
    f10::TTextField<9> Name;
    double Value = 0;
    static constexpr std::size_t kSize = 21;
    static constexpr auto Fields() { return std::tuple{&Row::Date, &Row::Name, &Row::Value}; }
};
VELMORA_RECORD_SIZE(Row, 21);

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// Reads the content as a decoder would, choosing each next primitive from the content.
void ReadProgram(std::span<const std::uint8_t> content) {
    f10::TF10Reader in(content);
    const std::size_t size = content.size();
    f10::TF10FileHeader header;
    if (!in.ReadHeader(header)) Check(size < f10::TF10FileHeader::kSize && !in.Ok());
    for (int step = 0; step < 64 && in.Ok() && !in.AtEnd(); ++step) {
        const std::size_t before = in.Position();
        switch (in.U8() % 9) {
            case 0: Check(in.Text(in.U8()).size() <= size); break;
            case 1: Check(in.CountedText32().size() <= size); break;
            case 2: Check(in.CountedText16().size() <= size); break;
            case 3: Check(in.List16<Row>().size() * Row::kSize <= size); break;
            case 4: Check(in.List32<std::uint32_t>().size() * 4 <= size); break;
            case 5: {
                auto rows = in.Rows16<std::string>([](f10::TF10Reader& r) { return r.Text(5) + r.CountedText16(); });
                Check(rows.size() <= size);
                break;
            }
            case 6: std::ignore = in.Read<Row>(); break;
            case 7: in.Skip(in.U16()); break;
            default: std::ignore = in.F64() + in.I32() + in.U16(); break;
        }
        Check(in.Position() >= before && in.Position() <= size);
    }
    // Once finished, the reader gives nothing more.
    if (!in.Ok()) Check(in.U32() == 0 && in.CountedText32().empty() && in.List16<Row>().empty());
}

void ReadFile(std::span<const std::uint8_t> content) {
    f10::TF10DateListRec dates;
    f10::LoadDateList(content, dates);
    Check(dates.Count == dates.Dates.size() && dates.Dates.size() * 4 <= content.size());
    if (auto header = f10::PeekHeader(content)) {
        f10::TF10Reader in(content);
        Check(in.OpenBody(header->FileClass, header->RecordKind) && in.Position() == f10::TF10FileHeader::kSize);
    }
    ReadProgram(content);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    ReadFile(input);
    // The same input as a stored file: what unpacks is read as a file's content.
    platform::Bytes content;
    if (f10::UnpackF10(input, content)) ReadFile(content);
    return 0;
}

// Reading, sorting and saving the indicator parameter files.
#include "quote/charts/technical/TechParam.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>

#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace velmora::charts {

namespace fs = std::filesystem;

std::int32_t ClampIndicatorParam(std::int32_t value) { return std::clamp(value, kTechParamMin, kTechParamMax); }
// The lower bound is 0 here, so a moving-average group may hold a period of zero, which an
// indicator parameter may not.
std::int32_t ClampMAPeriod(std::int32_t value) { return std::clamp(value, 0, kTechParamMax); }

bool IsMAGroupName(const std::string& name) {
    return name.size() == 3 && name[0] == 'M' && name[1] == 'A' && name[2] >= '1' && name[2] <= '5';
}

// Cuts to at most max bytes without splitting a two-byte character. With max 3 and two such
// characters, the first brings end to 2, the second would reach 4, and the result is 2 bytes long.
std::string CutGbText(const std::string& text, std::size_t max) {
    std::size_t end = 0;
    while (end < text.size()) {
        // A lead byte at the very end has no partner and counts as one byte, so the width never
        // runs past the text.
        const std::size_t width = static_cast<unsigned char>(text[end]) >= 0x81 && end + 1 < text.size() ? 2 : 1;
        if (end + width > max) break;
        end += width;
    }
    return text.substr(0, end);
}

// Blanks separate items just as commas do, and any byte up to the space counts as blank: both "a
// b" and "a, b" give two items. Two commas in a row give an empty item between them.
std::vector<std::string> SplitCommaText(const std::string& text) {
    std::vector<std::string> items;
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t p = 0;
    const std::size_t n = std::min(text.size(), text.find('\0'));  // the text ends at a NUL
    while (p < n && blank(text[p])) ++p;
    while (p < n) {
        std::string item;
        if (text[p] == '"') {
            ++p;
            // If the closing quote is absent, the item runs to the end of the text.
            while (p < n) {
                if (text[p] == '"') {
                    // A doubled quote inside quotes stands for one quote character and does not
                    // end the item.
                    if (p + 1 < n && text[p + 1] == '"') {
                        item += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const std::size_t start = p;
            while (p < n && static_cast<unsigned char>(text[p]) > ' ' && text[p] != ',') ++p;
            item = text.substr(start, p - start);
        }
        items.push_back(std::move(item));
        while (p < n && blank(text[p])) ++p;
        if (p < n && text[p] == ',') {
            // A comma as the last character leaves nothing for the loop to read, so the empty item
            // after it is added here: "a," gives "a" and an empty item.
            if (p + 1 == n) items.emplace_back();
            do ++p;
            while (p < n && blank(text[p]));
        }
    }
    return items;
}

// Writes the form SplitCommaText reads. Quotes go only around items with a blank, a comma or a
// quote in them, since those would otherwise be split or misread; x "y" becomes "x ""y""".
std::string JoinCommaText(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        const std::string& item = items[i];
        const bool quote = std::any_of(item.begin(), item.end(), [](char c) {
            return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == ',';
        });
        if (!quote) {
            out += item;
            continue;
        }
        out += '"';
        for (char c : item) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    return out;
}

namespace {

// A decimal integer as the whole text, else 0.
std::int32_t DecimalOrZero(std::string_view text) {
    // from_chars accepts a minus sign but no plus sign, so a leading plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text left over after the digits counts as failure, as does overflow: "12a" gives 0, not 12.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
    return value;
}

// Splits "N[12]" into the name N and the value 12. Text without an opening bracket gives a default
// item, which the caller still stores, so the items after it keep their index.
TTechParamItem ParseItem(const std::string& item) {
    TTechParamItem out;
    const std::size_t open = item.find('[');
    if (open == std::string::npos) return out;
    out.name = CutGbText(item.substr(0, open));
    const std::size_t close = item.find(']');
    // The first closing bracket must lie behind the opening one; otherwise the value keeps its
    // default while the name stands.
    if (close != std::string::npos && close > open) out.value = DecimalOrZero(std::string_view(item).substr(open + 1, close - open - 1));
    return out;
}

// The menus and the indicator cycle rely on the five moving-average groups and the volume
// averages coming first; the other sections follow in case-insensitive order.
int SectionRank(const std::string& name) {
    // MA1 to MA5 get ranks 0 to 4, in front of VOLMA with 5.
    if (IsMAGroupName(name)) return name[2] - '1';
    if (name == "VOLMA") return 5;
    return 6;
}

bool SectionBefore(const std::string& a, const std::string& b) {
    const int ra = SectionRank(a), rb = SectionRank(b);
    if (ra != rb) return ra < rb;
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // tolower is undefined for negative values, which bytes from 0x80 up would give where char
        // is signed.
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

const TTechParamData* Find(const TTechParamSet& set, const std::string& name) {
    const int index = TTechParam::IndexOf(name, set);
    return index < 0 ? nullptr : &set[index];
}

// Hands out a copy, so edits reach the stored set only through SetParam.
void CopyOut(const TTechParamSet& set, const std::string& name, TTechParamData& data) {
    if (const TTechParamData* found = Find(set, name)) {
        data = *found;
        return;
    }
    data.name.clear();
    data.params.clear();
}

}  // namespace

// No value means the file can't be used at all: unreadable, too large, holding a NUL or without
// sections. The constructor relies on this to tell damage from a file that merely lacks some keys.
std::optional<TTechParamSet> TTechParam::ReadParamFile(const fs::path& file) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    std::string text;
    // The size is checked before reading, so that an oversized file is never loaded, and again on
    // the text, as the file may have grown in between.
    if (ec || size > kTechParamFileMax || !platform::ReadWholeFile(file, text)) return std::nullopt;
    if (text.size() > kTechParamFileMax || text.find('\0') != std::string::npos) return std::nullopt;
    platform::IniFile ini(file);
    std::vector<platform::IniFile::SectionEntries> sections = ini.AllSections();
    if (sections.empty()) return std::nullopt;
    // Names that differ only in case compare as equal, and the stable sort keeps those in file
    // order.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const auto& a, const auto& b) { return SectionBefore(a.name, b.name); });
    TTechParamSet set;
    set.reserve(sections.size());
    for (const auto& section : sections) {
        // The first matching key of the section wins. A missing key gives empty text, which
        // SplitCommaText turns into an empty list.
        auto value = [&section](std::string_view key) {
            for (const auto& [name, text] : section.entries)
                if (platform::SameIniName(name, key)) return text;
            return std::string();
        };
        TTechParamData data;
        data.name = section.name;
        data.fullName = value("FullName");
        data.coorAttr = value("CoorAttr");
        for (const std::string& item : SplitCommaText(value("ParamSet"))) data.params.push_back(ParseItem(item));
        for (const std::string& label : SplitCommaText(value("Labels"))) data.labels.push_back({CutGbText(label)});
        set.push_back(std::move(data));
    }
    return set;
}

TTechParamSet TTechParam::LoadFromFile(const fs::path& file) { return ReadParamFile(file).value_or(TTechParamSet{}); }

// The shipped defaults are required, and the constructor throws without them. The user file is
// not: it is created from the defaults when absent and replaced when unusable.
TTechParam::TTechParam(fs::path systemFolder) {
    const fs::path defaults = platform::ResolvePath(systemFolder, "techparam.cfg");
    std::error_code ec;
    if (!fs::is_regular_file(defaults, ec)) throw TTechParamMissing();
    auto shipped = ReadParamFile(defaults);
    if (!shipped) throw TTechParamMissing(kTechParamDamagedMessage);
    defaultParams_ = std::move(*shipped);
    userFile_ = platform::ResolvePath(systemFolder, "userparam.cfg");
    // A failed copy is not reported here; the read below then fails and leads to the defaults.
    if (!fs::exists(userFile_, ec)) fs::copy_file(defaults, userFile_, fs::copy_options::skip_existing, ec);
    if (auto user = ReadParamFile(userFile_)) {
        userParams_ = std::move(*user);
        return;
    }
    // The user's own values are lost to the damage; the damaged file is kept for a closer look.
    userFileReplaced_ = true;
    // The defaults are in memory before any file is touched, so the object is usable even if the
    // rename or the copy below fails.
    userParams_ = defaultParams_;
    // symlink_status looks at the link itself, so only a real file is set aside, never a link. The
    // rename replaces an earlier .bad file.
    if (fs::is_regular_file(fs::symlink_status(userFile_, ec))) {
        fs::path kept = userFile_;
        kept += ".bad";
        fs::rename(userFile_, kept, ec);
    }
    fs::copy_file(defaults, userFile_, fs::copy_options::overwrite_existing, ec);
}

void TTechParam::GetParam(const std::string& name, TTechParamData& data) const { CopyOut(userParams_, name, data); }
void TTechParam::GetDefaultParam(const std::string& name, TTechParamData& data) const { CopyOut(defaultParams_, name, data); }

// Changes the set in memory only; SaveUserParams writes it to disk. An unknown name adds no
// section, and the name and full name of a known one stay as they are.
void TTechParam::SetParam(const std::string& name, const TTechParamData& data) {
    const int index = IndexOf(name, userParams_);
    if (index < 0) return;
    TTechParamData& target = userParams_[index];
    target.params = data.params;
    target.labels = data.labels;
    target.coorAttr = data.coorAttr;
    for (auto& item : target.params) item.name = CutGbText(item.name);
    for (auto& label : target.labels) label.text = CutGbText(label.text);
}

bool TTechParam::SaveUserParams() {
    std::error_code ec;
    // A read-only user file gets owner write access first. An error here is ignored, as the result
    // of the writing decides.
    if (fs::exists(userFile_, ec))
        fs::permissions(userFile_, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    platform::IniFile ini(userFile_);
    bool ok = true;
    for (const TTechParamData& section : userParams_) {
        // The &= form runs each write even after one has failed, so one bad section doesn't keep
        // the others from being written.
        ok &= ini.WriteString(section.name, "FullName", section.fullName);
        if (!section.params.empty()) {
            std::vector<std::string> items;
            // This is the form ParseItem takes apart again: name N with value 12 becomes N[12].
            for (const auto& item : section.params) items.push_back(item.name + "[" + std::to_string(item.value) + "]");
            ok &= ini.WriteString(section.name, "ParamSet", JoinCommaText(items));
        }
        if (!section.labels.empty()) {
            std::vector<std::string> texts;
            for (const auto& label : section.labels) texts.push_back(label.text);
            ok &= ini.WriteString(section.name, "Labels", JoinCommaText(texts));
        }
        if (!section.coorAttr.empty()) ok &= ini.WriteString(section.name, "CoorAttr", section.coorAttr);
    }
    // Save stands first so that it runs even when a write has failed; with ok in front, the &&
    // would skip it.
    return ini.Save() && ok;
}

void TTechParam::CopyParamSet(const TTechParamSet& source, TTechParamSet& target) {
    target = source;
    for (auto& section : target) {
        for (auto& item : section.params) item.name = CutGbText(item.name);
        for (auto& label : section.labels) label.text = CutGbText(label.text);
    }
}

// The match is exact and case-sensitive, and the first of several equal names wins.
int TTechParam::IndexOf(const std::string& name, const TTechParamSet& set) {
    for (std::size_t i = 0; i < set.size(); ++i)
        if (set[i].name == name) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> TTechParam::GetSectionNames() const {
    std::vector<std::string> names;
    for (const auto& section : userParams_) names.push_back(section.name);
    return names;
}

std::vector<std::string> TTechParam::GetIndicatorNames() const {
    std::vector<std::string> names;
    // Starts behind the five moving-average groups, which the sort puts at 0 to 4, so the volume
    // averages come first. This holds only while the file has all five groups.
    for (std::size_t i = 5; i < userParams_.size(); ++i) names.push_back(userParams_[i].name);
    return names;
}

// Steps through the sorted sections and wraps from the last to index 6, past the moving-average
// groups and the volume averages: with ten sections, index 9 leads to 6. With fewer than seven,
// the last section leads to itself. An unknown name starts at the front.
std::string TTechParam::NextIndicator(const std::string& name) const {
    if (userParams_.empty()) return {};
    const int index = IndexOf(name, userParams_);
    const int last = static_cast<int>(userParams_.size()) - 1;
    if (index < 0) return userParams_.front().name;
    if (index == last) return userParams_[std::min(6, last)].name;
    return userParams_[index + 1].name;
}

std::string TTechParam::PrevIndicator(const std::string& name) const {
    if (userParams_.empty()) return {};
    const int index = IndexOf(name, userParams_);
    if (index < 0) return userParams_.front().name;
    // Index 6 wraps to the end, mirroring NextIndicator; indexes 1 to 5 step back normally.
    if (index == 6 || index == 0) return userParams_.back().name;
    return userParams_[index - 1].name;
}

// Looks in the user's section, then in the shipped one, then takes the fallback. If the user's
// list holds one item and the shipped one two, index 1 comes from the shipped list. The clamp
// comes last, so an out-of-range number from any of the three is corrected.
std::int32_t TTechParam::UserValue(const std::string& name, std::size_t index, std::int32_t fallback) const {
    std::int32_t value = fallback;
    const TTechParamData* user = Find(userParams_, name);
    const TTechParamData* shipped = Find(defaultParams_, name);
    if (user && index < user->params.size())
        value = user->params[index].value;
    else if (shipped && index < shipped->params.size())
        value = shipped->params[index].value;
    return IsMAGroupName(name) ? ClampMAPeriod(value) : ClampIndicatorParam(value);
}

namespace {
// A static inside a function is built on first use, so these three work even when called during
// the start-up of another source file.
std::unique_ptr<TTechParam>& Instance() {
    static std::unique_ptr<TTechParam> instance;
    return instance;
}
fs::path& FolderOverride() {
    static fs::path folder;
    return folder;
}
std::function<void(const std::string&)>& WarningSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
}  // namespace

// Builds the object on first use. If the constructor throws, the instance stays null and the next
// call tries again.
TTechParam& TTechParamFactory::GetTechParam() {
    auto& instance = Instance();
    if (!instance) {
        const fs::path folder = FolderOverride().empty() ? platform::LocalPath("System") : FolderOverride();
        instance = std::make_unique<TTechParam>(folder);
        // The message goes out only at this moment, so the sink must be set before the first call.
        if (instance->UserFileReplaced() && WarningSink()) WarningSink()(kUserParamReplacedMessage);
    }
    return *instance;
}

void TTechParamFactory::SetWarningSink(std::function<void(const std::string& text)> sink) {
    WarningSink() = std::move(sink);
}

// Destroys the current object along with its unsaved changes, so references from GetTechParam, and
// pointers to it held elsewhere, must not be used afterwards. The next GetTechParam reads from the
// given folder, or from the System folder if the path is empty.
void TTechParamFactory::Reset(fs::path systemFolder) {
    Instance().reset();
    FolderOverride() = std::move(systemFolder);
}

}  // namespace velmora::charts

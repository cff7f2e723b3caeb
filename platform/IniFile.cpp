// INI files kept in memory and written whole.
#include "platform/IniFile.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace platform {

namespace {

// Parses INI text into sections of lines, answers lookups through hash indexes over lower-cased
// names, and renders the lines back to text for saving. A write is checked first, then changes the
// content through Content::Set, then goes to Changed, which saves at once only in write-through
// mode. The content, the last read result and the write permission share one mutex, which is not
// recursive: SaveLocked and Changed expect the caller to hold it. The indexes store positions in
// vectors, so an insertion or removal that shifts elements must be followed by indexing again. A
// failed read blocks saving until a later Reload succeeds.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Strips spaces and tabs only, so a stray CR stays part of the text. The result points into the
// bytes of the argument, which must outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = LowerAscii(c);
    return lower;
}

// The explicit length 3 keeps the NUL in the search set; a view made from the literal alone would
// end before it.
bool HoldsLineBreak(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos; }

bool HasOuterBlanks(std::string_view s) { return !s.empty() && (IsBlank(s.front()) || IsBlank(s.back())); }

// Accepts only names that Parse would read back unchanged. It ends a name at the first ']', so
// "a]b" would come back as "a".
bool ValidSection(std::string_view s) {
    return !s.empty() && !HoldsLineBreak(s) && !HasOuterBlanks(s) && s.find(']') == s.npos;
}

// Mirrors how Parse tells keys from other lines: the first '=' ends the key, and ';' or '#' in
// front makes a comment. A leading '[' is refused because key "[a" with value "b]" would be
// written as "[a=b]" and read as a header.
bool ValidKey(std::string_view k) {
    return !k.empty() && !HoldsLineBreak(k) && !HasOuterBlanks(k) && k.find('=') == k.npos && k.front() != ';' &&
           k.front() != '#' && k.front() != '[';
}

// The size check keeps a lone quote character from counting as both the opening and the closing
// one.
bool Quoted(std::string_view s) { return s.size() >= 2 && s.front() == '"' && s.back() == '"'; }

// Trims before unquoting, so blanks inside the quotes survive. Only one pair of quotes is removed
// and there are no escapes.
std::string DecodeValue(std::string_view raw) {
    std::string_view v = Trim(raw);
    if (Quoted(v)) v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// A value that is itself in quotes gets a second pair: "a" is stored as ""a"", from which
// DecodeValue takes one pair off again.
std::string EncodeValue(std::string_view v) {
    if (HasOuterBlanks(v) || Quoted(v)) return "\"" + std::string(v) + "\"";
    return std::string(v);
}

}  // namespace

// Folds case as LowerName does, so the linear searches in DeleteKey and EraseSection agree with
// the hash indexes. Bytes outside A-Z must match exactly.
bool SameIniName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// The parsed file as a list of sections, each with its lines in order. It does no locking of its
// own; IniFile calls it under its mutex once it is shared.
struct IniFile::Content {
    struct Line {
        std::string raw;  // the text as read; for a changed key it is rebuilt when written
        std::string key;
        std::string value;
        bool isKey = false;
        std::string eol;  // as read ("\n", "\r\n", or "" for a last line without one)
    };
    struct Section {
        std::string name;
        std::string header;  // the header line as read, empty for the lines before the first header
        std::string headerEol;
        std::vector<Line> lines;
        std::unordered_map<std::string, std::size_t> keyAt;  // lower-case key -> its first line

        // Must run after lines are inserted before others or removed, since the stored positions
        // shift. emplace leaves an existing entry alone, which is what makes the first of
        // duplicate keys win.
        void IndexKeys() {
            keyAt.clear();
            for (std::size_t i = 0; i < lines.size(); ++i)
                if (lines[i].isKey) keyAt.emplace(LowerName(lines[i].key), i);
        }
    };

    std::vector<Section> sections{Section{}};  // sections[0]: lines before the first header
    std::unordered_map<std::string, std::size_t> sectionAt;  // lower-case name -> its first section
    std::string eol = "\n";
    bool byteOrderMark = false;  // the file opens with the UTF-8 mark, which is no part of its first line

    // Starts at 1 because sections[0] has an empty name too and would otherwise hide a section
    // written as "[]".
    void IndexSections() {
        sectionAt.clear();
        for (std::size_t i = 1; i < sections.size(); ++i) sectionAt.emplace(LowerName(sections[i].name), i);
    }

    static Content Parse(std::string_view text) {
        Content c;
        if (text.starts_with(kByteOrderMark)) {
            c.byteOrderMark = true;
            text.remove_prefix(kByteOrderMark.size());
        }
        // A single CR LF anywhere makes it the ending for lines added later; lines already there
        // keep their own.
        if (text.find("\r\n") != text.npos) c.eol = "\r\n";
        // Each line keeps its own ending, so the file is written back byte for byte; only one CR
        // before the LF belongs to the ending, others are part of the line.
        std::size_t start = 0;
        // A final line break does not produce an extra empty line: for "a\n" start becomes 2, the
        // size of the text, and the loop ends.
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            std::string_view line;
            std::string_view ending;
            if (end == text.npos) {
                line = text.substr(start);
                start = text.size();
            } else {
                line = text.substr(start, end - start);
                ending = "\n";
                start = end + 1;
                if (!line.empty() && line.back() == '\r') {
                    line.remove_suffix(1);
                    ending = "\r\n";
                }
            }
            std::string_view t = Trim(line);
            // A line with '[' but no ']' is not a header and falls through to the key check.
            if (!t.empty() && t.front() == '[' && t.find(']') != t.npos) {
                Section s;
                // For "[ab]" the ']' is at 3, so two characters are taken from position 1. Text
                // after the bracket survives only in the header line.
                s.name = std::string(Trim(t.substr(1, t.find(']') - 1)));
                s.header = std::string(line);
                s.headerEol = std::string(ending);
                c.sections.push_back(std::move(s));
                continue;
            }
            Line l;
            l.raw = std::string(line);
            l.eol = std::string(ending);
            std::size_t eq = t.find('=');
            // Lines before the first header never become keys; they are kept only as raw text.
            if (c.sections.size() > 1 && eq != t.npos && t.front() != ';' && t.front() != '#') {
                std::string_view key = Trim(t.substr(0, eq));
                if (!key.empty()) {
                    l.isKey = true;
                    l.key = std::string(key);
                    // Only the first '=' separates, so "a=b=c" gives key "a" and value "b=c".
                    l.value = DecodeValue(t.substr(eq + 1));
                }
            }
            c.sections.back().lines.push_back(std::move(l));
        }
        c.IndexSections();
        for (auto& section : c.sections) section.IndexKeys();
        return c;
    }

    // Joins the raw lines with their endings. An unchanged file comes out as it was read, because
    // neither Parse nor this normalises anything.
    std::string Render() const {
        std::string out(byteOrderMark ? kByteOrderMark : std::string_view{});
        bool open = false;  // the line written last has no ending yet
        auto put = [&](const std::string& line, const std::string& ending) {
            // A line that was last in the file gets an ending once another follows it; after a
            // line ending in CR that is CR LF, so the CR still reads back as part of the line.
            if (open) out += out.ends_with('\r') ? "\r\n" : eol;
            out += line;
            out += ending;
            // With "[a]\nx=1" and a new key y, "x=1" leaves this set, so the next call writes a
            // line break before "y=...".
            open = ending.empty();
        };
        for (std::size_t i = 0; i < sections.size(); ++i) {
            if (i > 0) put(sections[i].header, sections[i].headerEol);
            for (const auto& l : sections[i].lines) put(l.raw, l.eol);
        }
        return out;
    }

    // The pointer is good only until sections is next changed, as growing the vector may move its
    // elements.
    Section* FindSection(std::string_view name) {
        const auto at = sectionAt.find(LowerName(name));
        return at == sectionAt.end() ? nullptr : &sections[at->second];
    }
    // The cast is harmless because the other overload only looks up and changes nothing.
    const Section* FindSection(std::string_view name) const {
        return const_cast<Content*>(this)->FindSection(name);
    }
    static Line* FindKey(Section& s, std::string_view key) {
        const auto at = s.keyAt.find(LowerName(key));
        return at == s.keyAt.end() ? nullptr : &s.lines[at->second];
    }
    const Line* FindKey(std::string_view section, std::string_view key) const {
        const Section* s = FindSection(section);
        return s ? FindKey(const_cast<Section&>(*s), key) : nullptr;
    }

    // Creates the section and key when missing, otherwise changes the first match. Names and value
    // must already have passed the checks in WriteString, as nothing is checked here.
    void Set(std::string_view section, std::string_view key, std::string_view value) {
        Section* s = FindSection(section);
        if (!s) {
            // A blank line before a new section, unless the file is empty or already ends with one.
            const Section& last = sections.back();
            bool empty = sections.size() == 1 && last.lines.empty();
            bool blankEnd = !last.lines.empty() && Trim(last.lines.back().raw).empty();
            // This needs no new key index: the blank line goes at the end and is not a key, so no
            // stored position shifts.
            if (!empty && !blankEnd) sections.back().lines.push_back(Line{"", "", "", false, eol});
            Section added;
            added.name = std::string(section);
            added.header = "[" + added.name + "]";
            added.headerEol = eol;
            sections.push_back(std::move(added));
            sectionAt.emplace(LowerName(section), sections.size() - 1);
            // Taken after push_back, which may have moved the sections.
            s = &sections.back();
        }
        Line* l = FindKey(*s, key);
        if (!l) {
            // New keys go after the section's last key, before trailing blanks and comments.
            auto lastKey = std::find_if(s->lines.rbegin(), s->lines.rend(), [](const Line& x) { return x.isKey; });
            // The distance from the last key to rend counts the lines up to and including it. For
            // key, key, blank, comment it is 2, so the new line lands at index 2; without keys it
            // is 0, right below the header.
            auto at = s->lines.begin() + (s->lines.rend() - lastKey);
            // Kept as a number because insert invalidates the iterator.
            const auto index = static_cast<std::size_t>(at - s->lines.begin());
            s->lines.insert(at, Line{"", std::string(key), "", true, eol});
            s->IndexKeys();  // the lines after it moved
            l = &s->lines[index];
        }
        l->value = std::string(value);
        // Uses the key as already spelled in the file, not as passed in, and drops blanks around
        // '=': "Port = 1" set through "port" to 2 becomes "Port=2". The line's ending stays as it
        // was.
        l->raw = l->key + "=" + EncodeValue(l->value);
    }
};

IniFile::IniFile(fs::path file) : IniFile(std::move(file), Options{}) {}

// Starts with empty content so that a failed Reload still leaves something valid to read; LastRead
// tells the outcome.
IniFile::IniFile(fs::path file, Options options)
    : file_(std::move(file)), options_(options), content_(std::make_unique<Content>()) {
    Reload();
}

// Defined here because unique_ptr needs the complete Content type to destroy it.
IniFile::~IniFile() = default;

// Reads and parses before taking the lock, so other threads wait only for the exchange of the
// content.
bool IniFile::Reload() {
    std::string text;
    const FileRead read = ReadLocalFile(file_, text, options_.maxBytes);
    // A missing file leaves the text empty, which parses to empty content that may be saved.
    const bool ok = read == FileRead::Read || read == FileRead::Missing;
    auto parsed = ok ? std::make_unique<Content>(Content::Parse(text)) : nullptr;
    std::lock_guard lock(mutex_);
    lastRead_ = read;
    // What the disk holds now was not read: the content is kept, but no save replaces that file.
    mayWrite_ = ok;
    if (!ok) return false;
    content_ = std::move(parsed);
    return true;
}

FileRead IniFile::LastRead() const {
    std::lock_guard lock(mutex_);
    return lastRead_;
}

bool IniFile::Save() {
    std::lock_guard lock(mutex_);
    return SaveLocked();
}

// The caller must hold mutex_. The lock is kept during the disk write, so saves from several
// threads cannot overtake each other.
bool IniFile::SaveLocked() {
    if (!mayWrite_) return false;
    std::string text = content_->Render();
    return WriteFileAtomic(file_, text.data(), text.size(), options_.access, options_.sync);
}

// Call with mutex_ held, after the content has changed. When the save fails, the change stays in
// memory.
bool IniFile::Changed() { return options_.writeThrough ? SaveLocked() : true; }

std::string IniFile::Text() const {
    std::lock_guard lock(mutex_);
    return content_->Render();
}

// Returns a copy made under the lock, so later writes cannot affect it. The default stands in only
// for a missing key; a key with an empty value gives an empty string.
std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    std::lock_guard lock(mutex_);
    const Content::Line* l = content_->FindKey(section, key);
    return l ? l->value : std::string(def);
}

// Takes no lock itself, since ReadString does and a second lock on the same thread would deadlock.
std::int64_t IniFile::ReadInt(std::string_view section, std::string_view key, std::int64_t def) const {
    std::string text = ReadString(section, key);
    std::string_view v = Trim(text);
    // from_chars does not accept a leading plus sign.
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    std::int64_t result = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), result);
    // The whole text must be consumed, so "12ab" gives the default, as does a number too large for
    // 64 bits.
    if (v.empty() || ec != std::errc{} || end != v.data() + v.size()) return def;
    return result;
}

// Words such as "true" are not integers and give the default.
bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInt(section, key, def ? 1 : 0) != 0;
}

// from_chars ignores the locale, so the decimal separator is a point whatever the system settings.
double IniFile::ReadFloat(std::string_view section, std::string_view key, double def) const {
    std::string text = ReadString(section, key);
    std::string_view v = Trim(text);
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    double result = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), result);
    if (v.empty() || ec != std::errc{} || end != v.data() + v.size()) return def;
    return result;
}

// Checks come before the lock and before any change, so a refused write leaves the content
// untouched.
bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    if (!ValidSection(section) || !ValidKey(key) || HoldsLineBreak(value)) return false;
    std::lock_guard lock(mutex_);
    content_->Set(section, key, value);
    return Changed();
}

bool IniFile::WriteInt(std::string_view section, std::string_view key, std::int64_t value) {
    return WriteString(section, key, std::to_string(value));
}

bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
}

// to_chars without a precision gives the shortest text that reads back as the same double, which
// fits easily in the buffer.
bool IniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc{}) return false;
    // The buffer has no terminating NUL, so the length comes from the end pointer.
    return WriteString(section, key, std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

std::vector<IniFile::SectionEntries> IniFile::AllSections() const {
    std::lock_guard lock(mutex_);
    std::vector<SectionEntries> all;
    std::unordered_set<std::string> sectionsSeen;
    for (std::size_t i = 1; i < content_->sections.size(); ++i) {
        const auto& section = content_->sections[i];
        // A repeated section is skipped whole, not merged, to agree with FindSection.
        if (!sectionsSeen.insert(LowerName(section.name)).second) continue;
        SectionEntries& out = all.emplace_back();
        out.name = section.name;
        std::unordered_set<std::string> keysSeen;
        for (const auto& l : section.lines)
            if (l.isKey && keysSeen.insert(LowerName(l.key)).second) out.entries.emplace_back(l.key, l.value);
    }
    return all;
}

bool IniFile::HasSection(std::string_view section) const {
    std::lock_guard lock(mutex_);
    return content_->FindSection(section) != nullptr;
}

bool IniFile::HasKey(std::string_view section, std::string_view key) const {
    std::lock_guard lock(mutex_);
    return content_->FindKey(section, key) != nullptr;
}

// Unlike AllSections, this lists a repeated section name once for each header.
std::vector<std::string> IniFile::Sections() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (std::size_t i = 1; i < content_->sections.size(); ++i) names.push_back(content_->sections[i].name);
    return names;
}

// Looks only at the first section of that name, lists repeated keys again, and gives an empty list
// for an unknown section.
std::vector<std::string> IniFile::Keys(std::string_view section) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    if (const auto* s = content_->FindSection(section))
        for (const auto& l : s->lines)
            if (l.isKey) keys.push_back(l.key);
    return keys;
}

// Removes only the first match. With "a=1" followed by "a=2", reading a afterwards gives 2.
bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
    std::lock_guard lock(mutex_);
    Content::Section* s = content_->FindSection(section);
    if (!s) return false;
    auto it = std::find_if(s->lines.begin(), s->lines.end(),
                           [&](const Content::Line& l) { return l.isKey && SameIniName(l.key, key); });
    if (it == s->lines.end()) return false;
    s->lines.erase(it);
    s->IndexKeys();
    return Changed();
}

// Removes the first section of that name with its comments and blank lines; a later one of the
// same name then becomes the one found.
bool IniFile::EraseSection(std::string_view section) {
    std::lock_guard lock(mutex_);
    auto& all = content_->sections;
    // Skips sections[0], which is present from construction on, so begin() + 1 is valid even for
    // an empty file.
    auto it = std::find_if(all.begin() + 1, all.end(),
                           [&](const Content::Section& s) { return SameIniName(s.name, section); });
    if (it == all.end()) return false;
    all.erase(it);
    // Only section positions shifted; each key index counts within its own section and stays
    // valid.
    content_->IndexSections();
    return Changed();
}

}  // namespace platform

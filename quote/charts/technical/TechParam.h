// The indicator parameter set: shipped defaults and the user's own copy, read from and saved to
// the parameter files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::charts {

// Names and labels are at most this many bytes (GB2312), cut on a character boundary.
inline constexpr std::size_t kTechShortTextMax = 10;

struct TTechParamItem {
    std::string name;  // GB2312 bytes, at most kTechShortTextMax
    std::int32_t value = 0;
    bool operator==(const TTechParamItem&) const = default;
};

struct TTechLabel {
    std::string text;  // GB2312 bytes, at most kTechShortTextMax
    bool operator==(const TTechLabel&) const = default;
};

// One section of a parameter file. Texts stay GB2312 bytes, as in the file.
struct TTechParamData {
    std::string name;      // section name: indicator, "MA1" ... "MA5" or "VOLMA"
    std::string fullName;  // key FullName
    std::vector<TTechParamItem> params;  // key ParamSet, in file order: p0, p1, ...
    std::vector<TTechLabel> labels;      // key Labels
    std::string coorAttr;  // key CoorAttr: pane scale of an indicator, period letter of an MA group
    bool operator==(const TTechParamData&) const = default;
};

using TTechParamSet = std::vector<TTechParamData>;

// Valid parameter ranges: indicator periods and factors 1..999; moving-average group periods
// 0..999 (0 switches that average off).
inline constexpr std::int32_t kTechParamMin = 1;
inline constexpr std::int32_t kTechParamMax = 999;
std::int32_t ClampIndicatorParam(std::int32_t value);
std::int32_t ClampMAPeriod(std::int32_t value);
// True for "MA1" ... "MA5".
bool IsMAGroupName(const std::string& name);

// Cuts GB2312 bytes to at most `max` bytes without splitting a two-byte character.
std::string CutGbText(const std::string& text, std::size_t max = kTechShortTextMax);

// Delphi-style comma text: items split at commas and blanks, double quotes group an item ("" is
// a quote inside), a NUL ends the text; joining quotes an item that holds a blank, comma or quote.
std::vector<std::string> SplitCommaText(const std::string& text);
std::string JoinCommaText(const std::vector<std::string>& items);

// The messages of a shipped file that is missing or damaged, and of a damaged user file that was
// replaced by the shipped values; UTF-8.
inline constexpr const char* kTechParamMissingMessage = "技术参数配置文件未找到，请重新安装软件。";
inline constexpr const char* kTechParamDamagedMessage = "技术参数配置文件已损坏，请重新安装软件。";
inline constexpr const char* kUserParamReplacedMessage =
    "用户技术参数文件已损坏，已恢复为默认参数（原文件保存为 userparam.cfg.bad）。";

// A parameter file is damaged when it cannot be read, is larger than this, holds a NUL byte (it is
// no text) or holds no section at all. Shipped files are a few kilobytes.
inline constexpr std::uintmax_t kTechParamFileMax = std::uintmax_t{1} << 20;

// The shipped file is missing or damaged: without it there are no indicators.
class TTechParamMissing : public std::runtime_error {
public:
    explicit TTechParamMissing(const char* message = kTechParamMissingMessage) : std::runtime_error(message) {}
};

// The process-wide parameter set. User-interface thread only.
class TTechParam {
public:
    // Reads `folder`/techparam.cfg (throws TTechParamMissing when it is absent or damaged) and
    // `folder`/userparam.cfg, which is first created as a copy of the defaults when missing (never
    // overwritten). A damaged user file is kept as userparam.cfg.bad and replaced by a copy of the
    // defaults, whose values are used (UserFileReplaced() tells).
    explicit TTechParam(std::filesystem::path systemFolder);

    // A parameter file's sections, in time linear in its size; nothing when it is damaged.
    static std::optional<TTechParamSet> ReadParamFile(const std::filesystem::path& file);
    // The same, with no sections for a damaged file.
    static TTechParamSet LoadFromFile(const std::filesystem::path& file);

    // Copy of the user (default) section; without one, data.name and data.params are emptied and
    // the other fields keep what the caller had.
    void GetParam(const std::string& name, TTechParamData& data) const;
    void GetDefaultParam(const std::string& name, TTechParamData& data) const;
    // Replaces params, labels and coorAttr of an existing user section; memory only.
    void SetParam(const std::string& name, const TTechParamData& data);
    // Writes the user set to userparam.cfg, keeping keys and sections the set does not hold.
    // False when the file could not be written.
    bool SaveUserParams();

    void GetAll(TTechParamSet& set) const { CopyParamSet(userParams_, set); }
    void SetAll(const TTechParamSet& set) { CopyParamSet(set, userParams_); }
    static void CopyParamSet(const TTechParamSet& source, TTechParamSet& target);
    static int IndexOf(const std::string& name, const TTechParamSet& set);

    std::vector<std::string> GetSectionNames() const;
    // Section names from the sixth on: the volume averages and the indicators.
    std::vector<std::string> GetIndicatorNames() const;
    // Indicator cycle over the sections from the seventh to the last.
    std::string NextIndicator(const std::string& name) const;
    std::string PrevIndicator(const std::string& name) const;

    // Value p`index` of the user section, clamped to its valid range; a missing value falls back
    // to the shipped default, and to `fallback` when that is missing too.
    std::int32_t UserValue(const std::string& name, std::size_t index, std::int32_t fallback) const;

    const TTechParamSet& DefaultParams() const { return defaultParams_; }
    const TTechParamSet& UserParams() const { return userParams_; }
    const std::filesystem::path& UserFile() const { return userFile_; }
    // The user file was damaged and replaced by the shipped values when this set was read.
    bool UserFileReplaced() const { return userFileReplaced_; }

private:
    std::filesystem::path userFile_;
    TTechParamSet defaultParams_;
    TTechParamSet userParams_;
    bool userFileReplaced_ = false;
};

// The process-wide instance on the program's "System" folder, created on first use. A missing
// techparam.cfg throws TTechParamMissing and keeps nothing, so the next call tries again.
class TTechParamFactory {
public:
    static TTechParam& GetTechParam();
    // Tests and tools: use this folder in place of the program's "System" folder (drops the instance).
    static void Reset(std::filesystem::path systemFolder = {});
    // Where GetTechParam tells the user that a damaged user file was replaced (the program's main
    // window; called once the instance exists). Nothing is told while unset.
    static void SetWarningSink(std::function<void(const std::string& text)> sink);
};

}  // namespace velmora::charts

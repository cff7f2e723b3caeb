// Tests of zip and unzip, including hostile entry names.
#include "common/Zip.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <random>

#include "TestFolder.h"

namespace fs = std::filesystem;

namespace {

// One entry to be written by MakeArchive. A name ending in a slash makes a folder and its content
// is ignored; for a symbolic link the content is the link's target.
struct TestEntry {
    std::string name;
    std::string content;
    zip_uint16_t encryption = ZIP_EM_NONE;
    bool symlink = false;
};

// Writes an archive with libzip directly, as another archiver would.
void MakeArchive(const fs::path& path, const std::vector<TestEntry>& entries, const char* password = nullptr) {
    // The ASSERT macros need a function returning void, and they leave just this helper: the
    // calling test goes on after a failure here.
    int error = 0;
    // Truncating lets a test write the same archive name again in a loop without keeping entries
    // of the round before.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& e : entries) {
        zip_int64_t index;
        if (e.name.ends_with('/')) {
            index = zip_dir_add(archive, e.name.c_str(), 0);
        } else {
            // The source refers to the caller's bytes without copying them, and libzip reads them
            // at zip_close. The entries must therefore live until this function ends.
            zip_source_t* source = zip_source_buffer(archive, e.content.data(), e.content.size(), 0);
            index = zip_file_add(archive, e.name.c_str(), source, 0);
        }
        ASSERT_GE(index, 0) << e.name;
        if (e.encryption != ZIP_EM_NONE) {
            ASSERT_EQ(zip_file_set_encryption(archive, index, e.encryption, password), 0);
        }
        if (e.symlink) {
            // For Unix entries the upper 16 bits of the attributes hold the file mode, and the
            // file type in it is what makes the entry a link.
            ASSERT_EQ(zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16), 0);
        }
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// The defaulted comparison lets a test compare a whole archive at once, including the order of
// entries and the compression method chosen for each.
struct StoredEntry {
    std::string name;
    int method;
    std::string content;
    bool operator==(const StoredEntry&) const = default;
};

std::vector<StoredEntry> ReadArchive(const fs::path& path) {
    std::vector<StoredEntry> out;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    // An archive that does not open gives an empty list, so a comparison with expected entries
    // fails without a separate check.
    if (!archive) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, i, 0, &stat);
        std::string content(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, i, 0);
        zip_fread(file, content.data(), content.size());
        zip_fclose(file);
        out.push_back({stat.name, stat.comp_method, content});
    }
    // Closes the archive without writing anything, as it was just read.
    zip_discard(archive);
    return out;
}

// Data that deflate cannot shrink. The fixed seed makes each call with the same size return the
// same bytes, so tests call it once for the file and again for the expected content.
std::string Noise(std::size_t size) {
    std::mt19937 random(42);
    std::string out(size, '\0');
    for (auto& c : out) c = static_cast<char>(random());
    return out;
}

// Data that deflates well: lines of 18 bytes whose number repeats after 37 lines. Prose(2000) is
// 36,000 bytes.
std::string Prose(std::size_t lines) {
    std::string out;
    for (std::size_t i = 0; i < lines; ++i) out += "600000 close " + std::to_string(1000 + i % 37) + "\n";
    return out;
}

platform::MemoryStream TextStream(const std::string& text) {
    return platform::MemoryStream(platform::Bytes(text.begin(), text.end()));
}

// Zips a folder by extension and unzips the result beside it. The extension matches in either
// case, subfolders are not entered, and the archive being written is left out even though its own
// name matches.
TEST(Zip, ZipsMatchingFilesOfAFolderAndUnzipsThem) {
    TestFolder folder;
    const auto source = folder / "src";
    WriteFile(source / "a.txt", Prose(50));
    WriteFile(source / "B.TXT", "upper");
    WriteFile(source / "c.dat", "other");
    WriteFile(source / "sub/d.txt", "below");
    WriteFile(source / "bundle.txt", "stale archive in the zipped folder");
    auto zip = common::CreateZip();

    ASSERT_TRUE(zip->ZipFolder(source, "txt", source / "bundle.txt"));
    const auto entries = ReadArchive(source / "bundle.txt");
    // c.dat has another extension, sub/d.txt lies deeper and bundle.txt is the target, so two
    // files remain. They come in byte order, where "B" sorts before "a".
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "B.TXT");
    EXPECT_EQ(entries[1].name, "a.txt");

    // The list starts with an old name to show that the call replaces its content instead of
    // appending.
    std::vector<std::string> names{"stale"};
    ASSERT_TRUE(zip->UnzipAllListing(source / "bundle.txt", &names, folder / "."));
    EXPECT_EQ(names, (std::vector<std::string>{"B.TXT", "a.txt"}));
    EXPECT_EQ(ReadFile(folder / "a.txt"), Prose(50));
    EXPECT_EQ(ReadFile(folder / "B.TXT"), "upper");

    // A missing source folder, an empty extension and a missing target folder each fail. Unlike
    // PackStreamToFile, zipping does not create the folder of its target.
    EXPECT_FALSE(zip->ZipFolder(folder / "missing", "txt", folder / "x.zip"));
    EXPECT_FALSE(zip->ZipFolder(source, "", folder / "x.zip"));
    EXPECT_FALSE(zip->ZipFolder(source, "txt", folder / "missing/x.zip"));
}

// The method is chosen per entry by the result: noise and the two bytes "ab" would not get smaller
// by deflating, so they are stored, while the prose is deflated.
TEST(Zip, StoresWhatDeflateCannotShrink) {
    TestFolder folder;
    WriteFile(folder / "noise.bin", Noise(100000));
    WriteFile(folder / "prose.bin", Prose(2000));
    WriteFile(folder / "tiny.bin", "ab");
    ASSERT_TRUE(common::CreateZip()->ZipFolder(folder.Path(), "bin", folder / "all.zip"));
    EXPECT_EQ(ReadArchive(folder / "all.zip"), (std::vector<StoredEntry>{{"noise.bin", ZIP_CM_STORE, Noise(100000)},
                                                                         {"prose.bin", ZIP_CM_DEFLATE, Prose(2000)},
                                                                         {"tiny.bin", ZIP_CM_STORE, "ab"}}));
}

// With an empty target, ZipFile derives the archive from the source by changing the extension:
// quote.dat goes into quote.zip. An existing archive is extended, and an entry of the same name is
// replaced.
TEST(Zip, ZipFileAddsOrReplacesItsEntryBesideTheFile) {
    TestFolder folder;
    const auto file = folder / "quote.dat";
    WriteFile(file, "first");
    WriteFile(folder / "other.txt", "other");
    auto zip = common::CreateZip();
    ASSERT_TRUE(zip->ZipFile(file, {}));
    ASSERT_TRUE(zip->ZipFile(folder / "other.txt", folder / "quote.zip"));
    WriteFile(file, "second");
    // Set just before the second zipping of the file, so its source disappears, while the two
    // earlier calls left theirs in place.
    zip->SetDeleteSource(true);
    ASSERT_TRUE(zip->ZipFile(file, {}));
    EXPECT_FALSE(fs::exists(file));
    // The replaced entry keeps its first place, ahead of other.txt which was added later.
    EXPECT_EQ(ReadArchive(folder / "quote.zip"),
              (std::vector<StoredEntry>{{"quote.dat", ZIP_CM_STORE, "second"}, {"other.txt", ZIP_CM_STORE, "other"}}));

    EXPECT_FALSE(zip->ZipFile(folder / "missing.dat", {}));
    WriteFile(folder / "notzip.zip", "not an archive");
    WriteFile(folder / "notzip.dat", "x");
    // The derived target exists but is no archive. The call must fail and not overwrite it, which
    // the next line checks.
    EXPECT_FALSE(zip->ZipFile(folder / "notzip.dat", {}));
    EXPECT_EQ(ReadFile(folder / "notzip.zip"), "not an archive");
}

// Unlike ZipFile, ZipStream replaces an existing file altogether, here one that is not even an
// archive. Folders, drive and ".." are stripped from the entry name, so "C:\Data\..\quote.txt" is
// stored as quote.txt.
TEST(Zip, ZipStreamWritesOneEntryUnderItsBareName) {
    TestFolder folder;
    WriteFile(folder / "one.zip", "old archive");
    auto zip = common::CreateZip();
    auto stream = TextStream(Prose(100));
    // Moved to the end on purpose: the whole stream must be zipped, not just what follows its
    // position.
    stream.Seek(stream.Size());
    ASSERT_TRUE(zip->ZipStream(stream, folder / "one.zip", "C:\\Data\\..\\quote.txt"));
    EXPECT_EQ(ReadArchive(folder / "one.zip"), (std::vector<StoredEntry>{{"quote.txt", ZIP_CM_DEFLATE, Prose(100)}}));

    platform::MemoryStream out = TextStream("stale");
    // The entry is found regardless of case. The old content of the stream is replaced and its
    // position is back at 0, ready to be read.
    ASSERT_TRUE(zip->UnzipToStream(folder / "one.zip", "QUOTE.TXT", out));
    EXPECT_EQ(std::string(out.Data().begin(), out.Data().end()), Prose(100));
    EXPECT_EQ(out.Position(), 0u);
    // An entry that is not found empties the stream, so content of the earlier call cannot be
    // mistaken for a result.
    EXPECT_FALSE(zip->UnzipToStream(folder / "one.zip", "absent.txt", out));
    EXPECT_TRUE(out.Empty());
    EXPECT_FALSE(zip->UnzipToStream(folder / "one.zip", "", out));

    platform::MemoryStream empty;
    // An empty stream is refused, though MakeArchive shows that an archive can hold entries
    // without content.
    EXPECT_FALSE(zip->ZipStream(empty, folder / "two.zip", "a.txt"));
    EXPECT_FALSE(zip->ZipStream(stream, folder / "missing/two.zip", "a.txt"));
}

TEST(Zip, UnzipRestoresPathsAndDeletesTheArchiveOnlyOnSuccess) {
    TestFolder folder;
    const auto archive = folder / "update.zip";
    // Covers a plain name, nested folders that do not exist yet, a backslash as separator and an
    // entry that is a folder by itself.
    MakeArchive(archive, {{"top.txt", "top"}, {"sub/deep/c.txt", "deep"}, {"win\\style.txt", "win"}, {"empty/", ""}});
    auto zip = common::CreateZip();
    zip->SetDeleteSource(true);

    // The target folder itself must exist; just the folders named inside the archive are created.
    // The failure must not cost the archive, although deleting is switched on.
    EXPECT_FALSE(zip->UnzipAll(archive, folder / "missing"));
    EXPECT_TRUE(fs::exists(archive));

    ASSERT_TRUE(zip->UnzipAll(archive, {}));  // into the archive's own folder
    EXPECT_FALSE(fs::exists(archive));
    EXPECT_EQ(ReadFile(folder / "top.txt"), "top");
    EXPECT_EQ(ReadFile(folder / "sub/deep/c.txt"), "deep");
    EXPECT_EQ(ReadFile(folder / "win/style.txt"), "win");
    EXPECT_TRUE(fs::is_directory(folder / "empty"));
    EXPECT_FALSE(zip->UnzipAll(archive, {}));

    // Puts a file that is no archive at the same path: unzipping fails and the file stays, with
    // deleting still switched on.
    WriteFile(archive, "not an archive");
    EXPECT_FALSE(zip->UnzipAll(archive, {}));
    EXPECT_TRUE(fs::exists(archive));
}

// The mask is compared with the bare name regardless of case, so "*.dat" takes sub/x.dat and
// y.DAT. Both land directly in the target and no "sub" folder is made.
TEST(Zip, UnzipMatchingDropsStoredPaths) {
    TestFolder folder;
    MakeArchive(folder / "a.zip", {{"sub/x.dat", "x"}, {"y.DAT", "y"}, {"z.txt", "z"}});
    fs::create_directories(folder / "out");
    ASSERT_TRUE(common::CreateZip()->UnzipMatching(folder / "a.zip", "*.dat", folder / "out"));
    EXPECT_EQ(ReadFile(folder / "out/x.dat"), "x");
    EXPECT_EQ(ReadFile(folder / "out/y.DAT"), "y");
    EXPECT_FALSE(fs::exists(folder / "out/z.txt"));
    EXPECT_FALSE(fs::exists(folder / "out/sub"));
}

TEST(Zip, EntriesThatWouldLeaveTheTargetRefuseTheWholeArchive) {
    TestFolder folder;
    const auto target = folder / "target";
    fs::create_directories(target);
    fs::create_directories(folder / "outside");
    // A link inside the target that leads out of it. The entry link/x.txt looks harmless as text,
    // so the disk has to be consulted as well as the name.
    fs::create_directory_symlink(folder / "outside", target / "link");
    const std::string absolute = (folder / "outside/abs.txt").string();
    struct Case {
        const char* what;
        TestEntry evil;
    };
    // In "parent inside" the path a/../../x.txt goes down one level and up two, which comes to
    // ../x.txt. Looking at the first part of the name alone would miss it.
    const Case cases[] = {
        {"parent", {"../x.txt", "evil"}},
        {"absolute", {absolute, "evil"}},
        {"parent inside", {"a/../../x.txt", "evil"}},
        {"backslash parent", {"..\\x.txt", "evil"}},
        {"drive", {"C:\\x.txt", "evil"}},
        {"symbolic link entry", {"ln", "/etc/passwd", ZIP_EM_NONE, true}},
        {"through a link on disk", {"link/x.txt", "evil"}},
    };
    auto zip = common::CreateZip();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The harmless entry comes first, so finding no ok.txt afterwards shows that the names are
        // checked before anything is written.
        MakeArchive(folder / "evil.zip", {{"ok.txt", "fine"}, c.evil});
        EXPECT_FALSE(zip->UnzipAll(folder / "evil.zip", target));
        std::vector<std::string> names;
        EXPECT_FALSE(zip->UnzipAllListing(folder / "evil.zip", &names, target));
        // The names are listed even when the archive is refused, so a filled list is no sign of
        // success; the return value is.
        EXPECT_EQ(names.size(), 2u);
        EXPECT_FALSE(fs::exists(folder / "x.txt"));
        EXPECT_FALSE(fs::exists(folder / "outside/x.txt"));
        EXPECT_FALSE(fs::exists(absolute));
        EXPECT_FALSE(fs::exists(target / "ok.txt"));
        // Looks at the link itself. A plain exists would follow it and report on its target
        // instead.
        EXPECT_FALSE(fs::exists(fs::symlink_status(target / "ln")));
    }
}

TEST(Zip, UnzipsEncryptedArchivesWithThePassword) {
    for (const zip_uint16_t method : {ZIP_EM_TRAD_PKWARE, ZIP_EM_AES_256}) {
        SCOPED_TRACE(method);
        // libzip may be built without one of the encryption methods, and then the archive could
        // not even be made.
        if (!zip_encryption_method_supported(method, 1)) continue;
        TestFolder folder;
        const auto archive = folder / "secret.zip";
        MakeArchive(archive, {{"a.txt", "alpha", method}, {"b.txt", Prose(20), method}}, "s3cret");
        auto zip = common::CreateZip();
        // No password, an absent one and a wrong one must all fail without leaving the second
        // file. The same archive then opens with the right password, so the failures did not harm
        // it.
        EXPECT_FALSE(zip->UnzipAll(archive, {}));
        EXPECT_FALSE(zip->UnzipAllWithPassword(archive, std::nullopt, {}));
        EXPECT_FALSE(zip->UnzipAllWithPassword(archive, "wrong", {}));
        EXPECT_FALSE(fs::exists(folder / "b.txt"));

        ASSERT_TRUE(zip->UnzipAllWithPassword(archive, "s3cret", {}));
        EXPECT_EQ(ReadFile(folder / "a.txt"), "alpha");
        EXPECT_EQ(ReadFile(folder / "b.txt"), Prose(20));

        std::vector<std::string> names;
        // Here the target folder comes before the list, the other way round from UnzipAllListing.
        // The files from the call above already exist and do not stand in the way.
        ASSERT_TRUE(zip->UnzipAllListingWithPassword(archive, "s3cret", folder.Path(), &names));
        EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt"}));
    }
}

}  // namespace

namespace {

// Lists every file below a folder.
std::vector<fs::path> FilesBelow(const fs::path& folder) {
    // The order of the iterator is unspecified, so callers compare the result just with an empty
    // list or a single file.
    std::vector<fs::path> files;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        if (!item.is_directory()) files.push_back(item.path());
    return files;
}

// Changes bytes in the middle of the last entry's compressed data (after its local header:
// signature PK\3\4, name length at 26, extra length at 28, 30 bytes in all).
void DamageLastEntry(const fs::path& archive) {
    std::string bytes = ReadFile(archive);
    // Local headers precede the central directory, which uses another signature, so the last match
    // belongs to the last entry. The length is given explicitly for the signature's view.
    const auto header = bytes.rfind(std::string_view("PK\x03\x04", 4));
    ASSERT_NE(header, std::string::npos);
    // Little-endian. The cast to unsigned comes first because a plain char may be negative and
    // would spoil the upper bits.
    auto u16 = [&](std::size_t at) { return std::size_t(std::uint8_t(bytes[at])) | std::size_t(std::uint8_t(bytes[at + 1])) << 8; };
    const std::size_t data = header + 30 + u16(header + 26) + u16(header + 28);
    // Inverting is certain to change each of these eight bytes. The entry needs at least 16 bytes
    // of data; sizes and headers stay valid, so the archive still opens and the damage shows while
    // reading.
    for (std::size_t i = data + 8; i < data + 16; ++i) bytes[i] = static_cast<char>(~bytes[i]);
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<TestEntry> ZerosEntries(int count, std::size_t size) {
    std::vector<TestEntry> entries;
    for (int i = 0; i < count; ++i) entries.push_back({"zeros" + std::to_string(i) + ".dat", std::string(size, '\0')});
    return entries;
}

// Rewrites the uncompressed size every header of the archive gives its entries, as a hostile
// archiver would: local headers (signature PK\3\4, size at 22) and central ones (PK\1\2, at 24).
void DeclareSize(const fs::path& archive, std::uint32_t size) {
    std::string bytes = ReadFile(archive);
    // Searches on from four bytes past each match and writes the size little-endian. The data is
    // untouched, so the entry still unpacks to its real length.
    auto patch = [&](std::string_view signature, std::size_t at) {
        for (auto pos = bytes.find(signature); pos != std::string::npos; pos = bytes.find(signature, pos + 4))
            for (int i = 0; i < 4; ++i) bytes[pos + at + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    };
    patch(std::string_view("PK\x03\x04", 4), 22);
    patch(std::string_view("PK\x01\x02", 4), 24);
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

// Exceeds the limits in different ways: one entry's ratio, the total size, a false size in the
// headers and the ratio of the entries together. Each archive must be refused both in full and
// through a mask.
TEST(Zip, ArchivesPastTheExtractionLimitsAreRefusedWithNothingWritten) {
    struct Case {
        const char* title;
        std::vector<TestEntry> entries;
        common::TZipLimits limits;
        std::uint32_t declaredSize = 0;  // not 0: every header lies about the size
        bool lastAloneRefused = true;    // the last entry on its own is past the limits too
    };
    common::TZipLimits smallTotal;
    // Two entries of 100,000 bytes add up to 200,000 and exceed this, while one alone fits, which
    // is why that case skips the single-entry check.
    smallTotal.MaxTotalSize = 150000;
    const Case cases[] = {
        // 8 MiB of zeros deflate to about 8 KB: a ratio near 1000.
        {"an entry of zeros past the ratio", {{"a.txt", "fine"}, {"zeros.dat", std::string(8 << 20, '\0')}}, {}},
        {"entries past the total together", {{"a.dat", Noise(100000)}, {"b.dat", Noise(100000)}}, smallTotal, 0, false},
        {"an entry larger than its headers say", {{"big.dat", Prose(100000)}}, {}, 1000},
        // Each entry of 512 KiB of zeros is small enough to go unchecked; together they weigh 4 MiB
        // and deflate about a thousandfold.
        {"entries of zeros each within the ratio, past it together", ZerosEntries(8, 512 * 1024), {}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TestFolder folder;
        MakeArchive(folder / "bomb.zip", c.entries);
        // The headers now say 1000 bytes where 1,800,000 come out, so the size has to be watched
        // while unpacking too.
        if (c.declaredSize) DeclareSize(folder / "bomb.zip", c.declaredSize);
        fs::create_directories(folder / "out");
        auto zip = common::CreateZip(c.limits);
        // Switched on so that finding the archive afterwards proves that a refusal does not delete
        // it.
        zip->SetDeleteSource(true);

        EXPECT_FALSE(zip->UnzipAll(folder / "bomb.zip", folder / "out"));
        EXPECT_FALSE(zip->UnzipMatching(folder / "bomb.zip", "*.dat", folder / "out"));
        EXPECT_TRUE(FilesBelow(folder / "out").empty());
        EXPECT_TRUE(fs::exists(folder / "bomb.zip"));  // a refused archive is kept
        if (!c.lastAloneRefused) continue;
        platform::MemoryStream stream;
        EXPECT_FALSE(zip->UnzipToStream(folder / "bomb.zip", c.entries.back().name, stream));
        EXPECT_TRUE(stream.Empty());
    }
}

// The counterpart of the test above: 512 KiB of zeros, the size of one entry there, extracts when
// it is not joined by seven more.
TEST(Zip, ArchivesWithinTheLimitsStillExtract) {
    TestFolder folder;
    const std::string zeros(512 * 1024, '\0');  // a high ratio, but small enough to be harmless
    MakeArchive(folder / "fine.zip", {{"zeros.dat", zeros}, {"prose.txt", Prose(20000)}});
    ASSERT_TRUE(common::CreateZip()->UnzipAll(folder / "fine.zip", {}));
    EXPECT_EQ(ReadFile(folder / "zeros.dat"), zeros);
    EXPECT_EQ(ReadFile(folder / "prose.txt"), Prose(20000));
}

// An archive is written whole or not at all, whether the conflict lies between its entries, with a
// folder on disk, or in data that turns out damaged during reading.
TEST(Zip, ArchivesThatCannotBeWrittenWholeWriteNothing) {
    struct Case {
        const char* title;
        std::vector<TestEntry> entries;
        bool damageLast = false;    // bytes in the middle of the last entry's data are changed
        bool folderOnDisk = false;  // "x" is a folder in the target before the unzip
    };
    const Case cases[] = {
        {"a file, then a file below it", {{"a.txt", "new"}, {"x", "file"}, {"x/y.txt", "below"}}},
        {"a file below, then the file", {{"a.txt", "new"}, {"x/y.txt", "below"}, {"x", "file"}}},
        {"a folder, then a file of its name", {{"a.txt", "new"}, {"x/", ""}, {"x", "file"}}},
        {"a file where a folder is", {{"a.txt", "new"}, {"x", "file"}}, false, true},
        // Found only while reading: the first entry is whole, the second's data is damaged.
        {"a later entry whose data is damaged", {{"a.txt", "new"}, {"b.txt", Prose(500)}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TestFolder folder;
        const auto target = folder / "out";
        // Each archive starts with a new a.txt, so the old text surviving shows that the good
        // first entry was not put in place before the later one failed.
        WriteFile(target / "a.txt", "old");
        if (c.folderOnDisk) fs::create_directories(target / "x");
        MakeArchive(folder / "bad.zip", c.entries);
        if (c.damageLast) DamageLastEntry(folder / "bad.zip");
        EXPECT_FALSE(common::CreateZip()->UnzipAll(folder / "bad.zip", target));
        EXPECT_EQ(ReadFile(target / "a.txt"), "old");
        // The exact list also rules out leftovers such as temporary files, and the next line rules
        // out a folder "x" that was not there before.
        EXPECT_EQ(FilesBelow(target), std::vector<fs::path>{target / "a.txt"});
        EXPECT_EQ(fs::is_directory(target / "x"), c.folderOnDisk);
    }
    // The same bare name twice through a mask is no conflict: the later entry wins.
    TestFolder folder;
    // With the stored paths dropped, both entries become x.dat. Here the order in the archive
    // decides, where UnzipAll refuses entries that get in each other's way.
    MakeArchive(folder / "twice.zip", {{"sub/x.dat", "first"}, {"x.dat", "second"}});
    ASSERT_TRUE(common::CreateZip()->UnzipMatching(folder / "twice.zip", "*.dat", folder.Path()));
    EXPECT_EQ(ReadFile(folder / "x.dat"), "second");
}

// The numbering of fundamentals files: file classes, record kinds, their names and folders.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// File classes number the module families (0-96), record kinds the body layouts through the whole
// scheme in class order: a kind number belongs to one class only, and kind 0 is the date list of
// whichever class has one. Classes without a row have no reader.
namespace f10 {

// One file of a class: its record kind and its name pattern ("%s" the code text, "%d" a number:
// a date yyyymmdd, a document or article number, a page).
struct TF10KindFile {
    std::uint8_t FileClass = 0;
    std::uint8_t Kind = 0;
    std::string_view Pattern;
};

// A folder a class's files lie in, below the cache root ("Stock/SDGD"); files of a security lie
// one folder further down, in the folder of its code text. The convertible-bond area "Debt/ZZ"
// reuses the stock classes for its stock-like pages.
struct TF10ClassFolder {
    std::uint8_t FileClass = 0;
    std::string_view Folder;
};

// Every file of every class, in class order (a class with two date-list names has two rows of kind 0).
std::span<const TF10KindFile> F10KindFiles();
std::span<const TF10ClassFolder> F10ClassFolders();

std::vector<TF10KindFile> FilesOfClass(std::uint8_t fileClass);
std::vector<std::string_view> FoldersOfClass(std::uint8_t fileClass);
// The class a record kind other than 0 belongs to; nothing for 0 and for unused kinds.
std::optional<std::uint8_t> ClassOfKind(std::uint8_t kind);
// Whether a header's pair names a file of the scheme (kind 0 only for classes with a date list).
bool IsKnownFile(std::uint8_t fileClass, std::uint8_t kind);

}  // namespace f10

/*
 * Sends each lookup to the shipped folder or to a zip archive, as one process-wide setting
 * decides. LocationOf, Read and IdentityOf check that setting on every call, so a switch of source
 * takes effect at the next one. LocationOf and Read build the same path or entry name, so a
 * message matches what is read.
 */
#include "platform/storage/packaged_files.h"

#include "platform/core/application.h"
#include "platform/storage/detail/zip_archive.h"
#include "platform/storage/file_io.h"

namespace platform {
namespace {

struct PackageSetting {
    bool zip = false;
    std::string archivePath;
    std::string folderInArchive;
};

PackageSetting& Setting() {
    static PackageSetting setting;
    return setting;
}

// Entry names in a zip archive always use '/', and never start with one.
std::string EntryName(std::string_view file) {
    // Trims a copy, so the setting stays as given: "/assets/" with "a.json" gives "assets/a.json",
    // while "/" trims to nothing and gives "a.json". Slashes in the file name itself are kept.
    std::string folder = Setting().folderInArchive;
    while (!folder.empty() && folder.front() == '/')
        folder.erase(folder.begin());
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder.empty() ? std::string(file) : folder + "/" + std::string(file);
}

}  // namespace

void PackagedFiles::UseShippedFolder() {
    Setting() = PackageSetting{};
}

void PackagedFiles::UseZipArchive(std::string archivePath, std::string folderInArchive) {
    // Assigns into the one static setting, so references handed out earlier by ZipArchivePath and
    // FolderInArchive stay valid but show the new values.
    Setting() = PackageSetting{true, std::move(archivePath), std::move(folderInArchive)};
}

bool PackagedFiles::UsesZipArchive() {
    return Setting().zip;
}
const std::string& PackagedFiles::ZipArchivePath() {
    return Setting().archivePath;
}
const std::string& PackagedFiles::FolderInArchive() {
    return Setting().folderInArchive;
}

std::string PackagedFiles::LocationOf(std::string_view file) {
    if (Setting().zip) return Setting().archivePath + "!/" + EntryName(file);
    return file_io::JoinPath(Application::ShippedDataPath(), file);
}

FileReadResult PackagedFiles::Read(std::string_view file) {
    const std::uint64_t limit = ReadLimits::DataFileBytes();
    if (Setting().zip) return detail::ReadZipEntry(Setting().archivePath, EntryName(file), limit);
    return file_io::ReadAll(file_io::JoinPath(Application::ShippedDataPath(), file), limit);
}

std::optional<file_io::FileIdentity> PackagedFiles::IdentityOf(std::string_view file) {
    // A package changes as a whole: its own identity stands for every entry.
    if (Setting().zip) return file_io::IdentityOf(Setting().archivePath);
    return file_io::IdentityOf(file_io::JoinPath(Application::ShippedDataPath(), file));
}

}  // namespace platform

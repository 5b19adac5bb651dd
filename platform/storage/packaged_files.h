#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/file_io.h"
#include "platform/storage/file_result.h"

namespace platform {

// Reads the files shipped with the game. They come either from the shipped data
// folder (Application::ShippedDataPath(), the default, as on a desktop or in
// development) or from a game package that is a zip archive (as a phone ships
// its data), where the shipped data folder is a folder inside the archive. The
// project's content settings choose the source at start-up.
//
// A read is blocking: it returns once the file was read whole or failed, and
// the reason of a failure names the place that was read. Main thread only.
class PackagedFiles {
  public:
    // Files are read from Application::ShippedDataPath() at the time of each read.
    static void UseShippedFolder();
    // Files are read from the zip archive at `archivePath`, under `folderInArchive`
    // ("" for the archive's root, "assets" for a package that keeps them there).
    static void UseZipArchive(std::string archivePath, std::string folderInArchive = "");

    static bool UsesZipArchive();
    static const std::string& ZipArchivePath();
    static const std::string& FolderInArchive();

    // Where `file` is read from, for messages: "data/language_data.json" or
    // "game.zip!/assets/language_data.json".
    static std::string LocationOf(std::string_view file);

    // The whole file, within ReadLimits::DataFileBytes(): a larger file, or a
    // package entry that inflates to more, fails as TooLarge and nothing past
    // the limit is held. A package that is not a readable zip archive fails as
    // Damaged; a file that is not there as Missing.
    static FileReadResult Read(std::string_view file);
    // The identity of what Read(file) would read (for a package, of the
    // package file itself); none when it is missing.
    static std::optional<file_io::FileIdentity> IdentityOf(std::string_view file);

    // Back to the shipped folder (tests).
    static void Reset() { UseShippedFolder(); }
};

}  // namespace platform

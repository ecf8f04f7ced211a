#include "engine/listed_file_check.h"

#include "digest/digester.h"

#include <cerrno>

TEntryCheck CheckListedFile(const std::string& path, std::string_view listedSum,
                            TChecksumAlgorithm algorithm, int folder, const THashStop& stop) {
    TEntryCheck failure;
    const std::unique_ptr<TKnownSizeFileStream> stream = OpenListedFile(path, failure, folder);
    if (!stream)
        return failure;
    try {
        // Read to the end the file has, which may come before the size it gives (the files
        // of /sys give 4,096 and hold less), as md5sum reads it.
        alignas(64) std::uint8_t buffer[65536];
        const std::unique_ptr<TDigester> digester = MakeDigester(algorithm);
        while (const std::size_t length = stream->Read(buffer, sizeof buffer)) {
            if (stop.StopRequested())
                throw EStopped();
            digester->Update(buffer, length);
        }
        std::vector<std::uint8_t> digest(digester->DigestLength());
        digester->Finish(digest.data());
        return CompareListedSum(digest.data(), digest.size(), listedSum);
    } catch (const EReadError& error) {
        return ReadFailure(error);
    }
}

std::unique_ptr<TKnownSizeFileStream> OpenListedFile(const std::string& path, TEntryCheck& failure,
                                                     int folder) {
    // A name holding a NUL byte names no file; opening it would open a shorter name.
    if (path.find('\0') != std::string::npos) {
        failure = OpenOrReadFailure(ENOENT, "");
        return nullptr;
    }
    try {
        return std::make_unique<TKnownSizeFileStream>(folder, path);
    } catch (const EFOpenError& error) {
        failure = OpenOrReadFailure(error.SystemError(), "Not a regular file");
        return nullptr;
    }
}

TEntryCheck ReadFailure(const EReadError& error) {
    return OpenOrReadFailure(error.SystemError(), error.what()); // it shrank while it was read
}

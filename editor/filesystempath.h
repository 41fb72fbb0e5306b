#pragma once

#include <QString>
#include <filesystem>

// A file name as Qt holds it, as the engine opens it: UTF-16 on Windows, so any name works
// whatever the code page; UTF-8 elsewhere, the encoding Qt gives file names there.
std::filesystem::path FileSystemPath(const QString &path);

// The way back, for showing a path the engine gives.
QString PathText(const std::filesystem::path &path);

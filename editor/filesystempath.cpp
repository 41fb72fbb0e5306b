#include "filesystempath.h"

#include "fileaccess.h"

#include <QFile>

std::filesystem::path FileSystemPath(const QString &path)
{
#ifdef _WIN32
    // Straight from UTF-16: a name with a lone surrogate, which no UTF-8 text can hold, still
    // opens.
    return std::filesystem::path(path.toStdWString());
#else
    return hueforge::PathFromUtf8(path.toStdString());
#endif
}

QString PathText(const std::filesystem::path &path)
{
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

#pragma once
// A fixture file's bytes, written and read back whole.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <string>
#include <sys/stat.h>

// What the file holds, or "(absent)" when it cannot be read.
inline QByteArray contentOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(absent)");
}

inline std::string contentOf(const std::string& file)
{
    return contentOf(QFile::decodeName(file.c_str())).toStdString();
}

// The text of a file the test needs, read as UTF-8; the test fails when it cannot be read.
inline QString textOf(const QString& file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString() << " cannot be read";
    return QString::fromUtf8(f.readAll());
}

// Writes the file anew; with a mode, gives it those permission bits.
inline void put(const QString& file, const QByteArray& bytes, int mode = -1)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
    if (mode >= 0) {
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode_t(mode)), 0) << file.toStdString();
    }
}

inline void put(const std::string& file, const std::string& bytes, int mode = -1)
{
    put(QFile::decodeName(file.c_str()), QByteArray::fromStdString(bytes), mode);
}

// A sparse file of the size: it takes no room on the disk, but reading it takes that much memory.
inline void putSparse(const QString& file, qint64 size)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    ASSERT_TRUE(f.resize(size));
}

// Every name in the folder, hidden ones too, sorted.
inline QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

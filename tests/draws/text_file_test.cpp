/*
 * Checks that saving a text replaces the old content byte for byte, and that a file that cannot be
 * opened and a write that cannot finish raise different errors. Files live in a QTemporaryDir,
 * which removes them, and errorOf turns a raised Error into text that can be compared.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "engine/error.h"

namespace zellupo {
namespace {

QByteArray contents(const QString& fileName) {
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    return file.readAll();
}

std::string errorOf(const QString& fileName, std::string_view text) {
    try {
        saveTextFile(fileName, text);
    } catch (const Error& error) {
        return error.what();
    }
    return "no error";
}

TEST(TextFile, CreatesOrTruncatesAndWritesTheBytesAsGiven) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("log.TXT"));
    // The explicit length keeps what follows the embedded NUL; without it the string would end
    // after the b.
    const std::string text("a\r\nb\0c\r\n", 8);
    saveTextFile(name, text);
    EXPECT_EQ(contents(name), QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    // A shorter text shows the truncation: leftover bytes of the first save would follow it.
    saveTextFile(name, "x\r\n");
    EXPECT_EQ(contents(name), QByteArray("x\r\n"));
    saveTextFile(name, "");
    EXPECT_EQ(contents(name), QByteArray());
}

TEST(TextFile, FileThatCannotBeCreatedNamesTheFullName) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("missing/log.TXT"));
    EXPECT_EQ(errorOf(name, "x"), "Cannot create file " + name.toStdString());
    EXPECT_EQ(errorOf(dir.path(), "x"), "Cannot create file " + dir.path().toStdString());
}

TEST(TextFile, WriteThatCannotCompleteIsAStreamWriteError) {
    // This Linux device opens normally but fails writes as a full disk does, so the save gets past
    // creating the file.
    ASSERT_TRUE(QFile::exists(QStringLiteral("/dev/full")));
    EXPECT_EQ(errorOf(QStringLiteral("/dev/full"), "x\r\n"), kStreamWriteError);
    // Nothing to write, nothing to fail.
    EXPECT_EQ(errorOf(QStringLiteral("/dev/full"), ""), "no error");
}

}  // namespace
}  // namespace zellupo

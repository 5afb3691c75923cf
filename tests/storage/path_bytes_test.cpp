#include "storage/path_bytes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <string>

namespace zellupo {
namespace {

TEST(PathBytes, AnyBytesComeBackUnchangedAndValidUtf8ReadsAsItsText) {
    const std::string names[] = {
        "/home/anna/Zellupo.ini",
        "/tmp/caf\xc3\xa9/\xf0\x9f\x8e\xb2",  // two- and four-byte sequences
        "/tmp/bad\xff",
        "\xc3",                       // cut short
        "\xc0\xaf and \xe0\x80\xaf",  // overlong forms of "/"
        "\xed\xa0\x80",               // a surrogate written as UTF-8
        "\xf4\x90\x80\x80",           // beyond U+10FFFF
        "\x80\xbf\xfe",               // bytes that start nothing
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(pathBytes(pathFromBytes(name)), name);
    }
    EXPECT_EQ(pathFromBytes(names[1]), QString::fromUtf8(names[1]));
    EXPECT_EQ(pathBytes(QStringLiteral("/tmp/caf\u00e9")), "/tmp/caf\xc3\xa9");
    // Two names that Qt's own conversion makes one stay two.
    EXPECT_NE(pathFromBytes("bad\xff"), pathFromBytes("bad\xfe"));
    EXPECT_EQ(QFile::decodeName("bad\xff"), QFile::decodeName("bad\xfe"));
}

}  // namespace
}  // namespace zellupo

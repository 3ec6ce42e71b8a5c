// The exiv2 reader that notices when the file itself fails it: a file cut
// short while it is read, against one whose content merely ends early.
#include "platform/photos/CheckedFileIo.h"

#include <QFile>
#include <QTemporaryDir>

#include <exception>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include <unistd.h>

using platform::photos::CheckedFileIo;

namespace {

// Larger than the buffer stdio reads ahead, so that a cut reaches a read.
constexpr long fileSize = 64 * 1024;

struct CutCase {
    const char* name;
    long cutTo; // the file's size after the first read; -1 leaves it whole
    // What exiv2 does next.
    std::function<void(CheckedFileIo&)> next;
    bool failed;
};

void PrintTo(const CutCase& c, std::ostream* out) {
    *out << c.name;
}

class CheckedFileIoTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CheckedFileIoTest, AFileCutShortWhileReadFailsAndOneReadToItsEndDoesNot) {
    const CutCase& c = GetParam();
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("photo.jpg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(QByteArray(fileSize, 'x')), fileSize);
    file.close();
    bool failed = false;
    {
        CheckedFileIo io(QFile::encodeName(file.fileName()).toStdString(), fileSize, failed);
        ASSERT_EQ(io.open(), 0);
        Exiv2::byte start[10];
        ASSERT_EQ(io.read(start, sizeof start), long(sizeof start));
        EXPECT_FALSE(failed);
        if (c.cutTo >= 0) {
            ASSERT_EQ(::truncate(QFile::encodeName(file.fileName()).constData(), c.cutTo), 0);
        }
        c.next(io);
    }
    EXPECT_EQ(failed, c.failed);
}

void readPastTheEnd(CheckedFileIo& io) {
    std::vector<Exiv2::byte> rest(2 * fileSize);
    io.read(rest.data(), long(rest.size()));
}

void readByBytesToTheEnd(CheckedFileIo& io) {
    while (io.getb() != EOF) {
    }
}

void readTheRestAsABuffer(CheckedFileIo& io) {
    try {
        io.read(fileSize);
    } catch (const std::exception&) {
        // exiv2's own refusal of a buffer larger than the file is now
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckedFileIoTest,
                         ::testing::Values(CutCase{"whole_read_past_its_end", -1, readPastTheEnd, false},
                                           CutCase{"whole_read_by_bytes", -1, readByBytesToTheEnd, false},
                                           CutCase{"whole_read_as_a_buffer", -1, readTheRestAsABuffer, false},
                                           CutCase{"cut_then_read", 100, readPastTheEnd, true},
                                           CutCase{"cut_then_read_by_bytes", 100, readByBytesToTheEnd, true},
                                           CutCase{"cut_then_read_as_a_buffer", 100, readTheRestAsABuffer, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(CheckedFileIoOpenTest, AnOpenThatFailsIsAFailure) {
    QTemporaryDir dir;
    bool failed = false;
    CheckedFileIo io(QFile::encodeName(dir.filePath(QStringLiteral("gone.jpg"))).toStdString(), 0, failed);
    EXPECT_NE(io.open(), 0);
    EXPECT_TRUE(failed);
}

} // namespace

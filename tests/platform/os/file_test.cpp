#include "platform/os/file.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

namespace rqau::os {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;
using Mode = FileWriter::Mode;

class FileTest : public testing::Test {
protected:
    TemporaryFolder folder;
    const std::string path = folder.file("datos.txt");
};

// While it lives, no file of this process can grow beyond that size, as on a disk that fills up.
class SizeLimit {
public:
    explicit SizeLimit(rlim_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &before_);
        const rlimit limit{bytes, before_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~SizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    void (*handler_)(int);
    rlimit before_{};
};

TEST_F(FileTest, ReadsLinesHoweverTheyEnd) {
    const std::string long_line(200'000, 'x');
    write_file(path, "Mu\xF1oz \r\n\n" + long_line + "\r\nfin");
    EXPECT_THAT(read_lines(path), ElementsAre("Muñoz ", "", long_line, "fin"));
    write_file(path,
               "\xEF\xBB\xBF"
               "100,Peña\r\nAño\r\n\x1A");
    EXPECT_THAT(read_lines(path), ElementsAre("100,Peña", "Año"));
    write_file(path, "");
    EXPECT_THAT(read_lines(path), ElementsAre());
}

TEST_F(FileTest, ReadsOnWhileTheFileIsWritten) {
    FileWriter writer(path, Mode::create);
    LineReader reader(path);
    std::string line;
    for (const char* text : {"uno", "dos"}) {
        EXPECT_FALSE(reader.next(line));
        writer.write_line(text);
        writer.flush();
        ASSERT_TRUE(reader.next(line));
        EXPECT_EQ(line, text);
    }
}

TEST_F(FileTest, CreatesOrAppends) {
    write_file(path, "viejo");
    FileWriter(path, Mode::create).write_line("Año");
    FileWriter(path, Mode::append).write_line("");
    EXPECT_THROW(FileWriter(path, Mode::create_new), Error);
    EXPECT_EQ(read_file(path), "A\xF1o\r\n\r\n");
    EXPECT_TRUE(remove_file(path));
    EXPECT_FALSE(remove_file(path));
}

TEST_F(FileTest, TakesABlockOffWhetherItIsBufferedOrWritten) {
    FileWriter file(path, Mode::append);
    for (const std::size_t block : {10, 100'000}) {
        file.write("a");
        const auto start = file.size();
        file.write(std::string(block, 'x'));
        file.write("y");
        file.truncate(start);
    }
    file.write("b");
    file.close();
    EXPECT_EQ(read_file(path), "aab");
}

TEST_F(FileTest, AFailedWriteIsToldAndLeavesNoTornPiece) {
    write_file(path, "antes");
    FileWriter file(path, Mode::append);
    file.write("no cabe entero");
    {
        const SizeLimit limit(10);
        EXPECT_THROW(file.sync(), Error);
        EXPECT_THROW(write_file(path, "tampoco cabe entero"), Error);
    }
    file.close();
    EXPECT_EQ(read_file(path), "antes");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST_F(FileTest, BackslashesSeparateFoldersAndDrivesDoNotExist) {
    create_folder(folder.path() + "\\DATOS\\");
    write_file(folder.path() + "\\DATOS\\A.TXT   ", "a");
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/DATOS/A.TXT"));
    EXPECT_FALSE(file_exists(folder.file("DATOS")));
    EXPECT_THAT([] { FileWriter("C:A.TXT", Mode::create); },
                ThrowsMessage<Error>(HasSubstr("C:A.TXT: la unidad no existe")));
    EXPECT_THAT([&] { read_lines(path); }, ThrowsMessage<Error>(HasSubstr(path)));
    EXPECT_THROW(read_lines(folder.path()), Error);
}

}  // namespace
}  // namespace rqau::os

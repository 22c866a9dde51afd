// The built program started with a table of command lines in a real X server: toolkit options,
// help and version, unknown options, empty arguments, a very long argument and bytes that are
// not UTF-8. None may crash: each either answers and ends with exit code 0, or starts (its view
// painted), or tells that a file cannot be opened, as a plain start with that file would.
#include "Desktop.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

enum class Outcome {
    Answers,    // ends by itself with exit code 0, without a window
    Starts,     // its view paints
    CannotOpen, // shows the message that the file cannot be opened
};

struct CommandLine {
    std::string name;
    std::vector<std::string> arguments;
    Outcome outcome;
    std::string standardOutput; // exactly this, for Answers; a prefix when it ends with "..."
    std::string warningOn;      // a warning on standard error naming this text, if not empty
};

TEST(CommandLineTest, NoCommandLineCrashesTheProgram) {
    if (!HaveCommand("Xvfb") || !HaveCommand("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is missing (scripts/setup.sh installs them)";
    const std::string folder =
        (fs::temp_directory_path() / ("quorvane-cmdline-" + std::to_string(getpid()))).string();
    Desktop desktop(1024, 768, "", folder);
    ASSERT_TRUE(desktop.Ready()) << desktop.Error();

    const std::string longOption = "--" + std::string(99998, 'x');
    const std::vector<CommandLine> table = {
        {"plain", {}, Outcome::Starts, "", ""},
        {"style", {"-style", "fusion"}, Outcome::Starts, "", ""},
        {"platform", {"-platform", "offscreen"}, Outcome::Starts, "", ""},
        {"display", {"-display", desktop.DisplayName()}, Outcome::Starts, "", ""},
        {"style without its value", {"-style"}, Outcome::Starts, "", "-style"},
        {"empty style", {"-style", ""}, Outcome::Starts, "", ""},
        {"help", {"--help"}, Outcome::Answers, "Uso: quorvane [opciones] [archivo]\n...", ""},
        {"short help", {"-h"}, Outcome::Answers, "Uso: quorvane [opciones] [archivo]\n...", ""},
        {"version", {"--version"}, Outcome::Answers, "Quorvane 1.0.0.1\n", ""},
        {"version after a toolkit option",
         {"-style", "fusion", "--version", "archivo.qvn"},
         Outcome::Answers,
         "Quorvane 1.0.0.1\n",
         ""},
        {"unknown option", {"--desconocida"}, Outcome::Starts, "", "--desconocida"},
        {"empty arguments", {"", ""}, Outcome::Starts, "", ""},
        {"long option", {longOption}, Outcome::Starts, "", "--xxxxxxxxxx"},
        {"not UTF-8 option", {"-\xff\xfe\x80"}, Outcome::Starts, "", "-???"},
        {"long file name", {std::string(100000, 'a')}, Outcome::CannotOpen, "", ""},
        {"not UTF-8 file name", {"\xff\xfe\x80.qvn"}, Outcome::CannotOpen, "", ""},
        {"help as a file name after --", {"--", "--help"}, Outcome::CannotOpen, "", ""},
    };

    for (const CommandLine& line : table) {
        SCOPED_TRACE(line.name);
        const std::string out = folder + "/stdout.txt", err = folder + "/stderr.txt";
        const std::string layout = folder + "/layout.txt";
        fs::remove(layout);
        int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> argv{QUORVANE_PROGRAM};
        argv.insert(argv.end(), line.arguments.begin(), line.arguments.end());
        Child program(argv,
                      {{"DISPLAY", desktop.DisplayName()},
                       {"QT_QPA_PLATFORM", "xcb"},
                       {"QUORVANE_LAYOUT_FILE", layout},
                       {"HOME", folder},
                       {"XDG_CONFIG_HOME", folder + "/config"}},
                      outFd, errFd);
        close(outFd);
        close(errFd);

        switch (line.outcome) {
        case Outcome::Answers: {
            ASSERT_TRUE(program.WaitForExit(30s)) << "it did not end by itself";
            EXPECT_TRUE(WIFEXITED(program.Status()) && WEXITSTATUS(program.Status()) == 0)
                << "wait status " << program.Status();
            const std::string text = ReadFileBytes(out);
            const std::string& expected = line.standardOutput;
            if (expected.size() > 3 && expected.ends_with("..."))
                EXPECT_TRUE(text.starts_with(expected.substr(0, expected.size() - 3))) << text;
            else
                EXPECT_EQ(text, expected);
            break;
        }
        case Outcome::Starts:
            EXPECT_TRUE(WaitFor(
                [&] { return ReadFileBytes(layout).find("end\n") != std::string::npos; }, 30s))
                << "its view did not paint";
            EXPECT_TRUE(program.Running()) << "wait status " << program.Status();
            break;
        case Outcome::CannotOpen: {
            // The message box is a window of its own, titled with the program's name.
            const std::string search = "DISPLAY=" + desktop.DisplayName() +
                                       " xdotool search --name '^Quorvane$' >/dev/null 2>&1";
            EXPECT_TRUE(WaitFor([&] { return std::system(search.c_str()) == 0; }, 30s))
                << "no message about the file";
            EXPECT_TRUE(program.Running()) << "wait status " << program.Status();
            break;
        }
        }
        const std::string errors = ReadFileBytes(err);
        if (!line.warningOn.empty()) {
            EXPECT_NE(errors.find("se ignora la opción desconocida «" + line.warningOn),
                      std::string::npos)
                << errors;
        }
        // A warning stays on one short line, whatever the argument.
        std::istringstream lines(errors);
        for (std::string l; std::getline(lines, l);)
            EXPECT_LT(l.size(), 200u);
        program.Stop();
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// The picture export runs with no display at all: a good scene gives a 1400 x 1400 PNG and exit
// code 0; a refused scene gives the program's message on standard error and a non-zero exit.
TEST(CommandLineTest, ExportWritesAPictureWithoutAnyDisplay) {
    const fs::path folder =
        fs::temp_directory_path() / ("quorvane-export-cli-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string err = (folder / "stderr.txt").string();
    auto run = [&](const std::string& scene, const std::string& png) {
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                                    std::string(QUORVANE_PROGRAM) + "' --export-png '" + scene +
                                    "' '" + png + "' >/dev/null 2>'" + err + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    const std::string png = (folder / "dipolo.png").string();
    EXPECT_EQ(run(QUORVANE_EXAMPLES_DIR "/dipolo.qvn", png), 0) << ReadFileBytes(err);
    const std::string picture = ReadFileBytes(png);
    ASSERT_GE(picture.size(), 24u);
    EXPECT_EQ(picture.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    auto big = [&](std::size_t at) {
        return (unsigned char)picture[at] << 24 | (unsigned char)picture[at + 1] << 16 |
               (unsigned char)picture[at + 2] << 8 | (unsigned char)picture[at + 3];
    };
    EXPECT_EQ(big(16), 1400u);
    EXPECT_EQ(big(20), 1400u);

    const std::string bad = (folder / "mala.qvn").string();
    std::ofstream(bad) << "quorvane-escena 9\nfin\n";
    EXPECT_NE(run(bad, (folder / "mala.png").string()), 0);
    EXPECT_NE(ReadFileBytes(err).find("No se puede abrir el archivo «" + bad + "»"),
              std::string::npos)
        << ReadFileBytes(err);
    EXPECT_FALSE(fs::exists(folder / "mala.png"));
    fs::remove_all(folder);
}

} // namespace

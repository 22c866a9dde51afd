// The built program started with a table of command lines in a real X server: toolkit options,
// help and version, unknown options, empty arguments, a very long argument and bytes that are
// not UTF-8. None may crash: each either answers and ends with exit code 0, or starts (its view
// painted), or tells that a file cannot be opened, as a plain start with that file would. A
// second table runs it with no display at all: the picture export with good and bad arguments,
// and starts that must end with a message instead of the toolkit's abort.
#include "Desktop.h"
#include "TestFiles.h"

#include "TextChecks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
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
    const ScratchFolder scratch("cmdline");
    const std::string folder = scratch.Path().string();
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
}

struct WindowlessLine {
    std::string name;
    std::vector<std::string> arguments;
    int exitCode;
    std::string errorHas; // standard error holds this text; empty: standard error is empty
    std::string writes;   // the PNG picture written, if any; nothing else is ever written
};

// Command lines that end by themselves with no display at all: the picture export, whose
// arguments are checked before anything is written (it never replaces the scene, however named,
// nor a file that is not a PNG picture), and a start that has no display to open a window on.
// Every message is plain text on one line per message, a file's odd bytes escaped, and no file
// but the picture is ever written or changed.
TEST(CommandLineTest, WindowlessCommandLinesEndWithoutAnyDisplay) {
    // The program's home, whose files are checked, and its standard error beside it.
    const ScratchFolder scratch("windowless");
    const fs::path folder = scratch / "casa";
    fs::create_directories(folder);
    auto at = [&](const std::string& name) { return (folder / name).string(); };
    const std::string scene = at("dipolo.qvn");
    fs::copy_file(QUORVANE_EXAMPLES_DIR "/dipolo.qvn", scene);
    WriteFileBytes(at("texto.png"), "no es una imagen\n");
    WriteFileBytes(at("vieja.png"), std::string("\x89PNG\r\n\x1a\n", 8) + "vieja");
    WriteFileBytes(at("vacia.png"), "");
    WriteFileBytes(at("mala.qvn"), "quorvane-escena 9\nfin\n");
    // The same dipole with its values shown: the labels' text needs the toolkit's fonts, which
    // the export starts by itself without a display.
    std::string withValues = ReadFileBytes(scene);
    withValues.replace(withValues.find("\nfin"), 4, "\nvalores si\nfin");
    WriteFileBytes(at("valores.qvn"), withValues);
    fs::create_symlink(scene, at("enlace.png"));
    fs::create_hard_link(scene, at("duro.png"));
    const std::string oddScene = at("a\x1b[31m\nb\xff.qvn");
    const std::string oddOutput = at("c\x1b]0;x\a\n\xff.jpg");
    auto files = [&] {
        std::map<std::string, std::string> contents;
        for (const auto& entry : fs::directory_iterator(folder))
            if (!entry.is_symlink())
                contents[entry.path().filename().string()] = ReadFileBytes(entry.path());
        return contents;
    };
    const auto before = files();
    const std::string usage = "\n\nUso: quorvane [opciones] [archivo]\n";
    const std::string noDisplay =
        "Quorvane: no hay pantalla en la que abrir la ventana (ni DISPLAY ni WAYLAND_DISPLAY "
        "están definidas)";
    auto cannotSave = [&](const std::string& name, const std::string& reason) {
        return "No se puede guardar el archivo «" + at(name) + "»: " + reason + ".\n";
    };
    const std::string sameFile = "es el mismo archivo que la escena que se lee";
    const std::string notPng = "ya existe y no es una imagen PNG; no se sobrescribe";

    const std::vector<WindowlessLine> table = {
        {"picture", {"--export-png", scene, at("dipolo.png")}, 0, "", "dipolo.png"},
        {"picture with the values",
         {"--export-png", at("valores.qvn"), at("valores.png")},
         0,
         "",
         "valores.png"},
        {"joined form", {"--export-png=" + scene, at("junta.png")}, 0, "", "junta.png"},
        {"no extension", {"--export-png", scene, at("sin-extension")}, 0, "", "sin-extension.png"},
        {"upper-case extension", {"--export-png", scene, at("MAYUS.PNG")}, 0, "", "MAYUS.PNG"},
        {"an older picture replaced", {"--export-png", scene, at("vieja.png")}, 0, "", "vieja.png"},
        {"an empty file replaced", {"--export-png", scene, at("vacia.png")}, 0, "", "vacia.png"},
        {"output is the scene",
         {"--export-png", scene, scene},
         1,
         cannotSave("dipolo.qvn", sameFile),
         ""},
        {"output is the scene through a symbolic link",
         {"--export-png", scene, at("enlace.png")},
         1,
         cannotSave("enlace.png", sameFile),
         ""},
        {"output is the scene through a hard link",
         {"--export-png", scene, at("duro.png")},
         1,
         cannotSave("duro.png", sameFile),
         ""},
        {"existing file that is not a picture",
         {"--export-png", scene, at("texto.png")},
         1,
         cannotSave("texto.png", notPng),
         ""},
        {"another extension",
         {"--export-png", scene, at("dipolo.jpg")},
         1,
         cannotSave("dipolo.jpg",
                    "la imagen se escribe en formato PNG y el nombre acaba en «.jpg»; use la "
                    "extensión .png"),
         ""},
        {"a scene that cannot be opened",
         {"--export-png", at("mala.qvn"), at("mala.png")},
         1,
         "No se puede abrir el archivo «" + at("mala.qvn") + "»: línea 1: versión 9",
         ""},
        {"no output",
         {"--export-png", scene},
         2,
         "quorvane: --export-png necesita una escena y el archivo PNG que se escribe" + usage,
         ""},
        {"joined form without a scene",
         {"--export-png=", at("x.png")},
         2,
         "quorvane: --export-png necesita una escena y el archivo PNG que se escribe" + usage,
         ""},
        {"extra argument",
         {"--export-png", scene, at("x.png"), at("y.png")},
         2,
         "quorvane: sobra el argumento «" + at("y.png") + "» con --export-png" + usage,
         ""},
        {"argument before",
         {"-style", "fusion", "--export-png=" + scene, at("x.png")},
         2,
         "quorvane: sobra el argumento «-style» con --export-png" + usage,
         ""},
        {"scene named with control characters and bytes not UTF-8",
         {"--export-png", oddScene, at("x.png")},
         1,
         "No se puede abrir el archivo «" + at("a\\x1b[31m\\nb\\xff.qvn") + "»: no existe.\n",
         ""},
        {"output named with control characters and bytes not UTF-8",
         {"--export-png", scene, oddOutput},
         1,
         "No se puede guardar el archivo «" + at("c\\x1b]0;x\\x07\\n\\xff.jpg") + "»: ",
         ""},
        {"start without a display", {}, 1, noDisplay, ""},
        {"file without a display", {scene}, 1, noDisplay, ""},
        {"toolkit option without a display", {"-style", "fusion"}, 1, noDisplay, ""},
    };

    const std::string err = (scratch / "program.err").string();
    for (const WindowlessLine& line : table) {
        SCOPED_TRACE(line.name);
        int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> argv{QUORVANE_PROGRAM};
        argv.insert(argv.end(), line.arguments.begin(), line.arguments.end());
        // An empty value counts as unset, for the program as for the toolkit.
        Child program(argv,
                      {{"DISPLAY", ""},
                       {"WAYLAND_DISPLAY", ""},
                       {"WAYLAND_SOCKET", ""},
                       {"QT_QPA_PLATFORM", ""},
                       {"HOME", folder.string()},
                       {"XDG_CONFIG_HOME", at("config")}},
                      -1, errFd);
        close(errFd);
        ASSERT_TRUE(program.WaitForExit(60s)) << "it did not end by itself";
        EXPECT_TRUE(WIFEXITED(program.Status()) && WEXITSTATUS(program.Status()) == line.exitCode)
            << "wait status " << program.Status();

        const std::string errors = ReadFileBytes(err);
        if (line.errorHas.empty())
            EXPECT_EQ(errors, "");
        else
            EXPECT_NE(errors.find(line.errorHas), std::string::npos) << errors;
        EXPECT_TRUE(IsPlainText(errors)) << errors;

        auto now = files();
        if (!line.writes.empty()) {
            const std::string picture = now[line.writes];
            ASSERT_GE(picture.size(), 24u);
            EXPECT_EQ(picture.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
            auto big = [&](std::size_t i) {
                return (unsigned char)picture[i] << 24 | (unsigned char)picture[i + 1] << 16 |
                       (unsigned char)picture[i + 2] << 8 | (unsigned char)picture[i + 3];
            };
            EXPECT_EQ(big(16), 1400u);
            EXPECT_EQ(big(20), 1400u);
            if (before.contains(line.writes)) {
                now[line.writes] = before.at(line.writes);
                WriteFileBytes(at(line.writes), before.at(line.writes));
            } else {
                now.erase(line.writes);
                fs::remove(at(line.writes));
            }
        }
        // The scene, its links and every other file as they were; nothing else written.
        EXPECT_TRUE(now == before);
        EXPECT_EQ(fs::read_symlink(at("enlace.png")), scene);
    }
}

} // namespace

// The document base with files: Save writes the file atomically and reports every failure with
// the file and the reason, leaving the old file and the document as they were; Open never waits
// on what is not a regular file, refuses what is too large or what the document refuses, and
// changes nothing when it refuses.
#include "../LineDocument.h"
#include "NamedPipe.h"
#include "ScratchFolder.h"
#include "TestFiles.h"

#include "platform/core/AfxHooks.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <set>
#include <signal.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// Gives the names directly inside the folder, without descending. A set makes two listings
// comparable whatever order the system returns the entries in.
std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Stands in for the user: messages, recent files and prompts go to vectors, so a test can check
// both what was reported and that nothing else was.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        AfxSetMessageBoxHandler([this](const std::string& text, UINT) {
            m_messages.push_back(text);
            return IDOK;
        });
        AfxSetRecentFileHandler([this](const std::string& path) { m_recent.push_back(path); });
        // Every file dialog is cancelled; what it was offered is kept.
        AfxSetFilePromptHandler([this](bool, std::string& path) {
            // On entry path holds the place the document suggests; returning false means the user
            // cancelled, so the save has no second target.
            m_prompts.push_back(path);
            return false;
        });
    }
    // The handlers capture this fixture, so they must be removed before it is destroyed.
    void TearDown() override {
        AfxSetMessageBoxHandler(nullptr);
        AfxSetRecentFileHandler(nullptr);
        AfxSetFilePromptHandler(nullptr);
    }

    ScratchFolder m_dir{"documento"};
    std::vector<std::string> m_messages;
    std::vector<std::string> m_recent;
    std::vector<std::string> m_prompts;
};

TEST_F(DocumentTest, SaveThenOpenGivesTheSameContentsUnmodifiedUpToTheSizeLimit) {
    LineDocument doc;
    doc.line = "cargas y líneas";
    doc.SetModifiedFlag();
    const fs::path file = m_dir / "escena.prb";
    ASSERT_TRUE(doc.DoSave(file.string()));
    EXPECT_EQ(ReadFileBytes(file), "cargas y líneas\n");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), file.string());
    EXPECT_EQ(doc.GetTitle(), "escena.prb");

    LineDocument other;
    // Marked modified first, so that the check after opening proves the load clears the flag.
    other.SetModifiedFlag();
    ASSERT_TRUE(other.OnOpenDocument(file.string()));
    EXPECT_EQ(other.line, "cargas y líneas");
    EXPECT_FALSE(other.IsModified());

    // A file of exactly the limit is read whole; an empty one is an empty document.
    const fs::path largest = m_dir / "mayor.prb";
    // The newline counts towards the limit, hence one character less in the line.
    WriteFileBytes(largest, std::string(CDocument::MaxFileSize() - 1, 'x') + "\n");
    ASSERT_TRUE(other.OnOpenDocument(largest.string()));
    EXPECT_EQ(other.line.size(), CDocument::MaxFileSize() - 1);
    const fs::path empty = m_dir / "vacio.prb";
    WriteFileBytes(empty, "");
    ASSERT_TRUE(other.OnOpenDocument(empty.string()));
    // The previous open left a very long line here, so an empty one shows that the load replaced
    // it.
    EXPECT_EQ(other.line, "");
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(DocumentTest, OpenRefusesWithTheFileAndTheReasonAndChangesNothing) {
    struct Case {
        const char* name;
        std::function<std::string(const fs::path& dir)> make; // returns the path to open
        // Text expected right after the quoted path. It is matched as a substring, so it may stop
        // before the end of the message.
        const char* reason;
    };
    const Case cases[] = {
        {"missing", [](const fs::path& d) { return (d / "no-existe.prb").string(); }, "no existe"},
        {"folder", [](const fs::path& d) { return d.string(); }, "es una carpeta"},
        {"named pipe",
         [](const fs::path& d) {
             const std::string path = (d / "tuberia.prb").string();
             // An EXPECT rather than an ASSERT, because ASSERT returns without a value and this
             // lambda must return a string.
             EXPECT_TRUE(MakeNamedPipe(path));
             return path;
         },
         "es una tubería con nombre"},
        {"device", [](const fs::path&) { return std::string("/dev/zero"); }, "es un dispositivo"},
        {"too large",
         [](const fs::path& d) {
             const fs::path path = d / "enorme.prb";
             WriteFileBytes(path, "");
             // Growing the file by resizing reaches one byte over the limit without building that
             // much data in memory.
             fs::resize_file(path, CDocument::MaxFileSize() + 1);
             return path.string();
         },
         "es demasiado grande"},
        {"refused: no line end",
         [](const fs::path& d) {
             // Without a newline, LineDocument's Serialize throws before it calls DeleteContents,
             // which is what keeps the old line.
             WriteFileBytes(d / "corto.prb", "sin final");
             return (d / "corto.prb").string();
         },
         "línea 1: falta el final de línea."},
        {"refused: more text",
         [](const fs::path& d) {
             WriteFileBytes(d / "largo.prb", "uno\ndos\n");
             return (d / "largo.prb").string();
         },
         "línea 2: sobra texto."},
    };
    const fs::path saved = m_dir / "guardado.prb";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineDocument doc;
        doc.line = "antes";
        // This save gives the document a path and a title that the refused open must leave alone.
        // The line is changed afterwards, so memory and disk differ and a reload could not go
        // unnoticed.
        ASSERT_TRUE(doc.DoSave(saved.string()));
        doc.line = "cambiado";
        doc.SetModifiedFlag();
        // Counted after the setup, so that even a clearing followed by a restored line would show
        // as a difference.
        const int deletes = doc.deletes;
        // Drops whatever the setup save reported; the checks below then concern the open alone.
        m_messages.clear();
        m_recent.clear();

        const std::string path = c.make(m_dir.Path());
        {
            // Opening a pipe for reading normally blocks until a writer appears. The guard covers
            // just the open, and its Released tells whether the open got stuck.
            StuckPipeGuard guard(path);
            EXPECT_FALSE(doc.OnOpenDocument(path));
            EXPECT_FALSE(guard.Released()) << "the open waited on the pipe";
        }
        // Fatal on a mismatch, since the next lines index the first message.
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_THAT(m_messages[0], HasSubstr("No se puede abrir"));
        EXPECT_THAT(m_messages[0], HasSubstr("«" + path + "»: " + c.reason));
        EXPECT_EQ(doc.line, "cambiado");
        EXPECT_EQ(doc.deletes, deletes);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.GetPathName(), saved.string());
        EXPECT_EQ(doc.GetTitle(), "guardado.prb");
        EXPECT_TRUE(m_recent.empty());
    }
}

// Runs a save with the size of any file this process writes limited to bytes (the kernel then
// refuses the write as it does on a full disk), and restores the limit.
BOOL SaveWithFileSizeLimit(CDocument& doc, const std::string& path, rlim_t bytes) {
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit limited = old;
    // Only the soft limit is lowered: a process without privileges may raise it again up to the
    // hard limit, which stays as it was.
    limited.rlim_cur = bytes;
    // Exceeding the limit sends SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error instead, so it is ignored before the limit drops and restored after
    // the limit is back.
    auto previous = ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &limited);
    // The result is kept rather than returned at once, because the limit and the signal handler
    // apply to the whole process and must be restored first.
    const BOOL saved = doc.DoSave(path);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, previous);
    return saved;
}

TEST_F(DocumentTest, AFailedSaveKeepsTheOldFileLeavesNoTemporaryFileAndKeepsTheDocumentModified) {
    struct Case {
        const char* name;
        std::function<BOOL(LineDocument& doc, const fs::path& target)> save;
        // An empty string puts the target directly in the test folder.
        const char* folder; // where the target is, under the test folder
        const char* reason;
    };
    auto plainSave = [](LineDocument& doc, const fs::path& target) {
        return doc.DoSave(target.string());
    };
    const Case cases[] = {
        {"missing folder", plainSave, "no-existe", "la carpeta no existe."},
        {"folder is a file", plainSave, "archivo", "una parte de la ruta no es una carpeta."},
        {"write refused midway",
         [](LineDocument& doc, const fs::path& target) {
             // The document stores 1000 letters and a newline, 1001 bytes, so a limit of 100 stops
             // it partway.
             return SaveWithFileSizeLimit(doc, target.string(), 100);
         },
         "", "el archivo es demasiado grande para el sistema de archivos."},
        {"rename refused",
         [](LineDocument& doc, const fs::path& target) {
             // The target becomes a folder while the document is being stored.
             doc.whileStoring = [target] {
                 // Serialize calls this before it writes the line, so the target is still a file
                 // when the save starts and a folder by the time the new contents would replace
                 // it.
                 fs::remove(target);
                 fs::create_directories(target / "dentro");
             };
             return doc.DoSave(target.string());
         },
         "", "es una carpeta."},
    };
    // A regular file used as a folder name, for the case whose path runs through it.
    WriteFileBytes(m_dir / "archivo", "no es una carpeta\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = m_dir / c.folder / "escena.prb";
        if (fs::exists(target.parent_path()))
            WriteFileBytes(target, "viejo\n");
        // Taken once the old file is in place, so a temporary file left behind would be the only
        // new name.
        const std::set<std::string> before = Listing(m_dir.Path());

        LineDocument doc;
        doc.line = std::string(1000, 'n');
        doc.SetModifiedFlag();
        m_messages.clear();
        m_prompts.clear();
        EXPECT_FALSE(c.save(doc, target));
        ASSERT_EQ(m_messages.size(), 1u);
        // The path was the document's to save to: another place is offered (and cancelled here),
        // in the user's home folder.
        EXPECT_EQ(m_messages[0], "No se puede guardar el archivo «" + target.string() +
                                     "»: " + c.reason + " Elija otro lugar donde guardarlo.");
        ASSERT_EQ(m_prompts.size(), 1u);
        // The suggestion keeps the file name and changes only the folder.
        EXPECT_EQ(fs::path(m_prompts[0]).filename(), "escena.prb");
        if (const char* home = std::getenv("HOME")) {
            EXPECT_EQ(fs::path(m_prompts[0]).parent_path(), fs::path(home));
        }
        EXPECT_TRUE(doc.IsModified());
        // This document was never saved, so a failure must leave it without a path and untitled.
        EXPECT_EQ(doc.GetPathName(), "");
        EXPECT_EQ(doc.GetTitle(), CDocument::UntitledName());
        EXPECT_TRUE(m_recent.empty());
        // Names alone are compared, so the case that turns the target into a folder of the same
        // name still matches.
        EXPECT_EQ(Listing(m_dir.Path()), before);
        // Holds just for the write refused midway; in the other cases the target is missing or has
        // become a folder.
        if (fs::is_regular_file(target)) {
            EXPECT_EQ(ReadFileBytes(target), "viejo\n");
        }
        // Clears the target for the next case, including the folder made mid-save. The error code
        // overload does not throw when the path runs through a regular file.
        std::error_code ec;
        fs::remove_all(target, ec);
    }
}

TEST_F(DocumentTest, SaveKeepsAnExistingFilesModeAndLinkAndGivesANewFileTheUsualMode) {
    LineDocument doc;
    doc.line = "nuevo";
    // A new file usually asks for 0666; the mask 027 removes group write and all access for
    // others, leaving 0640. The mask belongs to the whole process, so it is put back before the
    // ASSERT, which could leave the test early.
    const mode_t previousMask = ::umask(027);
    const fs::path fresh = m_dir / "nuevo.prb";
    const BOOL savedFresh = doc.DoSave(fresh.string());
    ::umask(previousMask);
    ASSERT_TRUE(savedFresh);
    EXPECT_EQ(fs::status(fresh).permissions(), fs::perms(0640));

    const fs::path kept = m_dir / "privado.prb";
    WriteFileBytes(kept, "viejo\n");
    // A new file under a common mask such as 022 would get 0644, so finding 0600 afterwards shows
    // that the old file's mode was carried over.
    fs::permissions(kept, fs::perms(0600));
    ASSERT_TRUE(doc.DoSave(kept.string()));
    EXPECT_EQ(fs::status(kept).permissions(), fs::perms(0600));
    EXPECT_EQ(ReadFileBytes(kept), "nuevo\n");

    // Through a link: the file it points to gets the new contents, the link stays.
    const fs::path link = m_dir / "enlace.prb";
    fs::create_symlink(kept, link);
    doc.line = "por el enlace";
    ASSERT_TRUE(doc.DoSave(link.string()));
    // Renaming a new file onto the link's own path would replace the link with a regular file, so
    // both the link and its target are checked.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(kept), "por el enlace\n");
    // The exact set also shows that none of the three saves left a temporary file.
    EXPECT_EQ(Listing(m_dir.Path()),
              (std::set<std::string>{"nuevo.prb", "privado.prb", "enlace.prb"}));
    EXPECT_TRUE(m_messages.empty());
}

} // namespace

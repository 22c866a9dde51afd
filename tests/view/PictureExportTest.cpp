// The picture export: a scene file drawn to a PNG of the whole plane through the view's drawing
// code, without a window; a refused scene or an unwritable output is told with the program's
// message and leaves the output as it was.
#include "model/GridGlobals.h"
#include "platform/core/AfxHooks.h"
#include "platform/gdi/CBitmap.h"
#include "view/PlanePicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class PictureExportTest : public ::testing::Test {
protected:
    fs::path m_dir = fs::temp_directory_path() / ("quorvane-export-" + std::to_string(::getpid()));
    std::vector<std::string> m_messages;
    int m_columns = g_visibleColumns.load();
    int m_rows = g_visibleRows.load();

    void SetUp() override {
        fs::create_directories(m_dir);
        AfxSetMessageBoxHandler([this](const std::string& text, UINT) {
            m_messages.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override {
        AfxSetMessageBoxHandler(nullptr);
        fs::remove_all(m_dir);
        g_visibleColumns = m_columns;
        g_visibleRows = m_rows;
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// Pixel (x, y) of world point (x / 7 * 50, 10000 - y / 7 * 50): 1400 pixels for 10000 units.
TEST_F(PictureExportTest, DipoleShowsTheMapsColoursAroundEachCharge) {
    const std::string out = (m_dir / "dipolo.png").string();
    ASSERT_TRUE(ExportScenePicture(QUORVANE_EXAMPLES_DIR "/dipolo.qvn", out));
    EXPECT_TRUE(m_messages.empty());
    CBitmap picture;
    ASSERT_TRUE(picture.LoadFromFile(out));
    ASSERT_EQ(picture.GetSize(), CSize(1400, 1400));
    // The positive charge at (3500, 5000) is pixel (490, 700), the negative one (910, 700);
    // 150 pixels above each, inside the potential map and away from the lines, the map is red
    // over the positive charge and blue over the negative one; far from both it is pale.
    const COLORREF nearPositive = picture.GetPixel(490, 550);
    const COLORREF nearNegative = picture.GetPixel(910, 550);
    EXPECT_GT(GetRValue(nearPositive), 200);
    EXPECT_LT(GetBValue(nearPositive), 60);
    EXPECT_GT(GetBValue(nearNegative), 200);
    EXPECT_LT(GetRValue(nearNegative), 60);
    // The vertical zero-potential line through the middle is drawn.
    int lineColumns = 0;
    for (int x = 690; x <= 710; ++x)
        if (picture.GetPixel(x, 200) != RGB(255, 255, 255) &&
            GetGValue(picture.GetPixel(x, 200)) > 150 && GetRValue(picture.GetPixel(x, 200)) < 100)
            ++lineColumns;
    EXPECT_GE(lineColumns, 1);
}

// A scene saved with its values shown exports with the labels: at the lattice point (3500, 5500),
// 0.71 m from the 1 nC charge, a white label box with dark text stands where the map is red
// without it.
TEST_F(PictureExportTest, ValuesShownInTheSceneAreInThePicture) {
    const std::string scene = "quorvane-escena 1\nmapa si\nflechas no\nlineas si\npuntos si\n"
                              "fuerzas si\nrejilla no\nperiodo 2\n%scarga 3000 5000 + 1\nfin\n";
    CBitmap pictures[2];
    for (const bool values : {false, true}) {
        std::string text = scene;
        text.replace(text.find("%s"), 2, values ? "valores si\n" : "");
        const std::string out = (m_dir / (values ? "con.png" : "sin.png")).string();
        ASSERT_TRUE(ExportScenePicture(Write(values ? "con.qvn" : "sin.qvn", text), out));
        ASSERT_TRUE(pictures[values].LoadFromFile(out));
    }
    EXPECT_TRUE(m_messages.empty());
    // Pixel (490, 630) is world (3500, 5500); the label's box spans a few pixels around it.
    int white = 0, dark = 0, red = 0;
    for (int y = 625; y <= 635; ++y)
        for (int x = 470; x <= 510; ++x) {
            const COLORREF c = pictures[1].GetPixel(x, y);
            white += c == RGB(255, 255, 255);
            dark += GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100;
            const COLORREF plain = pictures[0].GetPixel(x, y);
            red += GetRValue(plain) == 255 && GetGValue(plain) < 255;
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(dark, 20);
    EXPECT_EQ(red, 11 * 41);
}

TEST_F(PictureExportTest, RefusalsLeaveTheOutputAsItWas) {
    const std::string old = "no es una imagen";
    const std::string out = Write("salida.png", old);
    const std::string good = QUORVANE_EXAMPLES_DIR "/dipolo.qvn";
    struct Case {
        std::string scene, output, message;
    };
    const Case cases[] = {
        {Write("mala.qvn", "quorvane-escena 1\nmapa 1,5\n"), out,
         "No se puede abrir el archivo «" + (m_dir / "mala.qvn").string() +
             "»: línea 2: valor no válido «1,5» (si o no)."},
        {(m_dir / "no-existe.qvn").string(), out,
         "No se puede abrir el archivo «" + (m_dir / "no-existe.qvn").string() + "»: no existe."},
        {good, (m_dir / "falta" / "x.png").string(),
         "No se puede guardar el archivo «" + (m_dir / "falta" / "x.png").string() +
             "»: la carpeta no existe."},
        {good, m_dir.string(),
         "No se puede guardar el archivo «" + m_dir.string() + "»: es una carpeta."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        m_messages.clear();
        EXPECT_FALSE(ExportScenePicture(c.scene, c.output));
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0], c.message);
        EXPECT_EQ(Read(out), old);
    }
    // Nothing but the files the test wrote: no temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 2);
}

} // namespace

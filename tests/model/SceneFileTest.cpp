// The scene file: random scenes read back bit for bit whatever the locale, every damaged file is
// refused with its line and reason, and no mutation of a valid file crashes the reader or reads
// as a scene that does not survive being written again.
#include "model/SceneFile.h"
#include "model/CMobileCharge.h"
#include "model/CQuorvaneDoc.h"

#include "TextChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <locale>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Compares the 64 bits because == calls 0.0 and -0.0 equal and a NaN unequal to itself. A writer
// that dropped the sign of -0.0 would pass a test made with ==.
bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Equality with every double compared by its bits (so 0.0 and -0.0 differ).
bool SameScene(const CSceneData& a, const CSceneData& b) {
    // Sizes and the presence of the mobile charge are compared first, so that the loop may index
    // both vectors with one k and b.m_mobile may be dereferenced once a.m_mobile is known to be
    // set. Lines and display settings use their own comparison operators.
    if (a.m_charges.size() != b.m_charges.size() || a.m_lines != b.m_lines ||
        a.m_mobile.has_value() != b.m_mobile.has_value() || a.m_display != b.m_display)
        return false;
    for (std::size_t k = 0; k < a.m_charges.size(); ++k) {
        const CSceneCharge& p = a.m_charges[k];
        const CSceneCharge& q = b.m_charges[k];
        if (!SameBits(p.m_x, q.m_x) || !SameBits(p.m_y, q.m_y) || p.m_sign != q.m_sign ||
            !SameBits(p.m_charge, q.m_charge))
            return false;
    }
    if (a.m_mobile) {
        const CSceneMobile& p = *a.m_mobile;
        const CSceneMobile& q = *b.m_mobile;
        if (!SameBits(p.m_x, q.m_x) || !SameBits(p.m_y, q.m_y) || p.m_sign != q.m_sign ||
            !SameBits(p.m_charge, q.m_charge) || !SameBits(p.m_weight, q.m_weight))
            return false;
    }
    return true;
}

// The bytes shown readably in a failure message.
std::string Escaped(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        // The cast comes first because char may be signed, and 0xC3 would then be a negative
        // number and a bad index into kHex. As an unsigned value it prints as \xc3: 0xC3 >> 4 is
        // 12, the digit c, and 0xC3 & 0xF is 3.
        const auto u = static_cast<unsigned char>(c);
        // A newline is shown as \n followed by a real line break, so the message keeps the layout
        // of the scene text and the line number of an error can be counted off.
        if (c == '\n') {
            out += "\\n\n";
        } else if (u < 0x20 || u >= 0x7F) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// Source of random scenes for the round trip and the mutation test. One engine makes the draws, so
// a seed repeats the same run with the same standard library, and adding or moving a draw changes
// what comes after it. The values stay within what ReadSceneFile accepts, since the tests demand
// that a written scene reads back.
class RandomScenes {
public:
    explicit RandomScenes(unsigned seed) : m_rng(seed) {}

    // Both ends are included, so low must not exceed high and a caller that picks an index passes
    // size - 1. Uniform(0, 0) is 0, which is how Scene(0) yields no charges and no lines.
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }
    std::mt19937_64& Engine() { return m_rng; }

    // Integers of the plane and far outside it, arbitrary doubles within the accepted range
    // (tiny and subnormal ones and -0.0 included) and the range's ends.
    double Coordinate() {
        switch (Uniform(0, 5)) {
        case 0:
            return Uniform(0, 10000);
        case 1:
            return Uniform(-1000000, 1000000);
        case 2:
            return std::uniform_real_distribution<double>(-1e6, 1e6)(m_rng);
        case 3:
            // Takes 64 random bits as a double and draws again until the value is finite and in
            // range. This spreads the exponent evenly, so magnitudes far below 1 are common, which
            // the uniform distribution of case 2 would hardly ever give. About half of the bit
            // patterns pass, so the loop ends after a few draws.
            for (;;) {
                const double v = std::bit_cast<double>(static_cast<std::uint64_t>(m_rng()));
                if (std::isfinite(v) && std::fabs(v) <= kSceneMaxCoordinate)
                    return v;
            }
        case 4: {
            static constexpr double kEdges[] = {1e6,  -1e6,   0.0,
                                                -0.0, 5e-324, -2.2250738585072014e-308};
            // The index range must match the six entries of kEdges. The last two are the smallest
            // subnormal and the negative of the smallest normal double, where a conversion to text
            // and back is most likely to lose a bit.
            return kEdges[Uniform(0, 5)];
        }
        default:
            // Eighths are exact in binary and short in decimal, for example 12 + 3 / 8.0 = 12.375,
            // so these values test plain fractions rather than long digit strings.
            return Uniform(-20000, 20000) + Uniform(0, 7) / 8.0;
        }
    }

    // maxObjects bounds the charges and the lines separately, and either count may come out as 0.
    // The draws stand inside braces, which C++ evaluates from left to right, so the fields take
    // their numbers in the order written.
    CSceneData Scene(int maxObjects) {
        CSceneData s;
        const int charges = Uniform(0, maxObjects);
        for (int k = 0; k < charges; ++k)
            s.m_charges.push_back({Coordinate(), Coordinate(),
                                   static_cast<ChargeSign>(Uniform(1, 2)),
                                   static_cast<double>(Uniform(1, 10))});
        const int lines = Uniform(0, maxObjects);
        for (int k = 0; k < lines; ++k)
            s.m_lines.push_back({Uniform(-1000000, 1000000), Uniform(-1000000, 1000000)});
        // A mobile charge is present in about half of the scenes, and half of those weigh -0.0.
        // That is within the range from 0 to 1000, and its sign must survive the file, which
        // SameScene sees through the bits.
        if (Uniform(0, 1))
            s.m_mobile =
                CSceneMobile{Coordinate(), Coordinate(), static_cast<ChargeSign>(Uniform(1, 2)),
                             static_cast<double>(Uniform(1, 10)),
                             Uniform(0, 1) ? -0.0 : static_cast<double>(Uniform(0, 1000))};
        DisplaySettings& d = s.m_display;
        d.showVoltage = Uniform(0, 1);
        d.showField = Uniform(0, 1);
        d.showEquipotentials = Uniform(0, 1);
        // Seed points are drawn only when the lines are shown, because the reader refuses "puntos
        // si" together with "lineas no". Two independent draws would make about a quarter of the
        // scenes unreadable.
        d.showControlPoints = d.showEquipotentials && Uniform(0, 1);
        d.showForces = Uniform(0, 1);
        d.showGridLines = Uniform(0, 1);
        // Doubling a draw from 1 to 50 gives the even periods from 2 to 100, the ones that the
        // reader takes: 1 becomes 2 and 50 becomes 100. An odd period such as 3 would be refused.
        d.animationPeriod = 2 * Uniform(1, 50);
        d.showValues = Uniform(0, 1);
        d.colorScale = Uniform(0, 1) ? ColorScale::Logarithmic : ColorScale::Normal;
        return s;
    }

private:
    std::mt19937_64 m_rng;
};

// For checks that need the scene and not the reason. A refused text gives an empty optional, which
// compares unequal to a scene, so EXPECT_EQ against the expected scene also fails when the text
// was refused.
std::optional<CSceneData> Read(std::string_view bytes) {
    return ReadSceneFile(bytes, nullptr);
}

TEST(SceneFileTest, StartSceneAndZeroBytes) {
    // The start scene holds what a new document shows and is what a zero-length file opens as.
    CQuorvaneDoc doc;
    const CSceneData start;
    EXPECT_TRUE(start.m_display == doc.GetDisplay());
    // Zero bytes are a special case: a text that has content but no header, such as "hola\n", is
    // refused.
    EXPECT_EQ(Read(""), start);
    EXPECT_EQ(Read(WriteSceneFile(start)), start);
    // The values and the colour rule are written only when they differ from the start, so that
    // a scene that does not use them is the same file as before they existed.
    EXPECT_EQ(WriteSceneFile(start).find("valores"), std::string::npos);
    EXPECT_EQ(WriteSceneFile(start).find("escala"), std::string::npos);

    // A newly placed charge (1 nC) and a new mobile charge with its defaults, at the origin.
    const CMobileCharge fresh;
    CSceneData placed;
    placed.m_charges.push_back({5000, 5000, ChargeSign::Negative, 1.0});
    // Takes the values from a default CMobileCharge instead of repeating them. If its defaults
    // changed to something the format cannot hold, such as a weight that is not a whole number,
    // the read below would fail.
    placed.m_mobile = CSceneMobile{fresh.m_startPosition.x, fresh.m_startPosition.y, fresh.m_sign,
                                   fresh.m_charge, fresh.m_weight};
    EXPECT_EQ(Read(WriteSceneFile(placed)), placed);
}

TEST(SceneFileTest, RandomScenesReadBackBitForBit) {
    RandomScenes random(20240611);
    std::vector<CSceneData> scenes;
    // One scene in ten may have up to 60 charges and 60 lines, and the others up to 6 of each, so
    // that larger scenes are covered while the run stays short.
    for (int k = 0; k < 300; ++k)
        scenes.push_back(random.Scene(k % 10 == 0 ? 60 : 6));
    // Scene(0) supplies random display settings and perhaps a mobile charge. Both lists are then
    // filled to their limits at once, which also shows that the largest scene stays within the
    // byte limit of the reader.
    CSceneData full = random.Scene(0);
    full.m_charges.assign(kSceneMaxCharges, {-1e6, 1e6, ChargeSign::Negative, 10.0});
    full.m_lines.assign(kSceneMaxLines, {1000000, -1000000});
    scenes.push_back(full);

    for (const CSceneData& scene : scenes) {
        const std::string text = WriteSceneFile(scene);
        CSceneError error;
        const auto back = ReadSceneFile(text, &error);
        // An ASSERT, because the next line dereferences back. It also stops at the first bad scene
        // instead of printing hundreds of them.
        ASSERT_TRUE(back) << error.Message() << "\n" << Escaped(text);
        ASSERT_TRUE(SameScene(*back, scene)) << Escaped(text);
        // Equal scenes are not enough: the text must be the same too, so that opening a written
        // scene and saving it again changes no byte.
        ASSERT_EQ(WriteSceneFile(*back), text);
    }
}

// A decimal comma in the C++ global locale, as a Spanish or German one has.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The string holds one byte of value 3, which means groups of three digits; the character '3'
    // would mean groups of 51. A stream with this facet writes 1234.5 as 1.234,5, so a writer that
    // followed the global locale would go wrong in both separators.
    std::string do_grouping() const override { return "\3"; }
};

TEST(SceneFileTest, WrittenTextIgnoresTheLocale) {
    CSceneData scene;
    scene.m_charges.push_back({1234.5, 0.25, ChargeSign::Positive, 3.0});
    // 12345678 / 16 is exactly 771604.875. Nine digits are needed to write it, and a stream at its
    // default precision of six would give 771605, so the check below also catches lost digits.
    scene.m_mobile = CSceneMobile{-2500.75, 12345678.0 / 16, ChargeSign::Negative, 10.0, 1000.0};
    const std::string classic = WriteSceneFile(scene);
    EXPECT_NE(classic.find("carga 1234.5 0.25 + 3\n"), std::string::npos) << classic;
    EXPECT_NE(classic.find("movil -2500.75 771604.875 - 10 1000\n"), std::string::npos) << classic;

    // The locale takes ownership of the facet and deletes it. A locale combined like this has no
    // name, so std::locale::global cannot be relied on to change the locale of the C library,
    // which is why setlocale is called separately below.
    const std::locale previous = std::locale::global(std::locale(std::locale(), new CommaDecimal));
    // Copied into a string because a later setlocale call may overwrite the buffer that the
    // returned pointer refers to. If none of the names below is installed, the C locale stays as
    // it was and the test covers the C++ locale alone.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    // The C library's locale too, when a locale with a decimal comma is installed.
    for (const char* name : {"es_ES.UTF-8", "es_ES.utf8", "de_DE.UTF-8", "de_DE.utf8"})
        if (std::setlocale(LC_ALL, name))
            break;
    // A stream takes the global locale when it is constructed, so the probe has to be made after
    // the change.
    std::ostringstream probe; // shows that the locale is in force
    probe << 1.5;
    const std::string written = WriteSceneFile(scene);
    const auto read = Read(classic);
    // Writing and reading both ran under the decimal comma. The locales are put back before the
    // first check, because ASSERT_TRUE returns on failure and would otherwise leave the comma in
    // force for later tests in the same process.
    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previous);

    EXPECT_EQ(probe.str(), "1,5");
    EXPECT_EQ(written, classic);
    ASSERT_TRUE(read);
    EXPECT_TRUE(SameScene(*read, scene));
}

// The valid file that the damaged ones below are made from, one record per line:
// 1 header, 2-7 toggles, 8 period, 9 charge, 10 line, 11 mobile charge, 12 end.
const std::vector<std::string> kValidLines = {
    "quorvane-escena 1",
    "mapa si",
    "flechas no",
    "lineas si",
    "puntos si",
    "fuerzas si",
    "rejilla no",
    "periodo 2",
    "carga 5000 4000 + 1",
    "linea 5500 4500",
    "movil 2000 8000 + 1 100",
    "fin",
};

// Puts the newline after the last line as well. The case without a final newline therefore has to
// cut it off, and helpers that pass several records in one element must not end it with a newline
// of their own.
std::string Join(const std::vector<std::string>& lines, std::string_view newline = "\n") {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += newline;
    }
    return text;
}

// The valid file with lines (numbered from 1) replaced: an empty text removes its line, a text
// with newlines puts several lines in its place.
std::string WithLines(const std::map<int, std::string>& edits) {
    std::vector<std::string> lines = kValidLines;
    // Works from the highest line number down, so that removing a line shifts only lines already
    // dealt with. With 8 removed and 9 replaced, 9 is handled first and is still the charge. A
    // replacement that contains newlines stays one element and shifts nothing. The numbers must
    // lie between 1 and 12, as they index the vector directly.
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        if (edit->second.empty())
            lines.erase(lines.begin() + (edit->first - 1));
        else
            lines[edit->first - 1] = edit->second;
    }
    return Join(lines);
}

std::string WithLine(int number, const std::string& text) {
    return WithLines({{number, text}});
}

std::string ManyCharges(std::size_t count) {
    std::string records;
    for (std::size_t k = 0; k < count; ++k)
        records += "carga 100 200 - 2\n";
    // Join adds a newline after the element, so the last one is dropped here to avoid a blank
    // line. The count must be at least 1, since pop_back needs a string that is not empty.
    records.pop_back();
    return WithLine(9, records);
}

std::string ManyLines(std::size_t count) {
    std::string records;
    for (std::size_t k = 0; k < count; ++k)
        records += "linea 1 2\n";
    records.pop_back();
    return WithLine(10, records);
}

// ASCII text in UTF-16 or UTF-32, in either byte order, with or without a byte order mark.
std::string WideText(std::string_view text, std::size_t width, bool bigEndian, bool mark) {
    std::string out;
    auto put = [&](char32_t c) {
        for (std::size_t k = 0; k < width; ++k) {
            // Picks which byte of the unit goes out at step k. For 'q', 0x71, in two bytes, big
            // endian shifts by 8 and then 0 and gives 00 71, while little endian shifts by 0 and
            // then 8 and gives 71 00.
            const std::size_t shift = 8 * (bigEndian ? width - 1 - k : k);
            out.push_back(static_cast<char>((c >> shift) & 0xFF));
        }
    };
    // The mark goes through put like the text, so its bytes follow the chosen order: FE FF or FF
    // FE. In little-endian UTF-32 it is FF FE 00 00, which begins with the UTF-16 mark, so the
    // reader has to rule out the longer one before it reports UTF-16.
    if (mark)
        put(0xFEFF);
    for (const char c : text)
        put(static_cast<unsigned char>(c));
    return out;
}

// The scene that kValidLines must read as. The display is left at its defaults, which works
// because the toggles and the period in kValidLines are those of the start scene. If either side
// changes, the first assertion of AcceptedSpellings fails.
CSceneData ValidScene() {
    CSceneData s;
    s.m_charges.push_back({5000, 4000, ChargeSign::Positive, 1.0});
    s.m_lines.push_back({5500, 4500});
    s.m_mobile = CSceneMobile{2000, 8000, ChargeSign::Positive, 1.0, 100.0};
    return s;
}

TEST(SceneFileTest, AcceptedSpellings) {
    ASSERT_EQ(Read(Join(kValidLines)), ValidScene());
    struct Case {
        const char* what;
        std::string text;
        std::function<void(CSceneData&)> expect;
    };
    const auto same = [](CSceneData&) {};
    // A row holds a text and a function that turns ValidScene() into the scene expected from it,
    // so a row states only its difference. The row with the records in another order shows that
    // just the header and "fin" have a fixed place.
    const std::vector<Case> cases = {
        {"CRLF line ends", Join(kValidLines, "\r\n"), same},
        {"no final newline", Join(kValidLines).substr(0, Join(kValidLines).size() - 1), same},
        {"comments, blank lines, tabs",
         WithLine(9, "# una carga\n\n  \t\ncarga\t5000  4000 +\t1  \n  # fin de las cargas"), same},
        {"blank lines and a comment after the end", Join(kValidLines) + "\n  \n# nada más\n", same},
        {"accented yes", WithLine(3, "flechas sí"),
         [](CSceneData& s) { s.m_display.showField = true; }},
        {"records in another order",
         Join({"quorvane-escena 1", "linea 5500 4500", "movil 2000 8000 + 1 100", "periodo 2",
               "rejilla no", "fuerzas si", "puntos si", "lineas si", "flechas no", "mapa si",
               "carga 5000 4000 + 1", "fin"}),
         same},
        {"smallest magnitudes, fastest period", WithLine(11, "movil -1000000 1000000 - 1 0"),
         [](CSceneData& s) {
             s.m_mobile = CSceneMobile{-1e6, 1e6, ChargeSign::Negative, 1.0, 0.0};
         }},
        {"largest magnitudes, slowest period",
         WithLines(
             {{8, "periodo 100"}, {9, "carga 1e6 -1e+06 - 10.0"}, {11, "movil 0.5 -0 + 10 1000"}}),
         [](CSceneData& s) {
             s.m_display.animationPeriod = 100;
             s.m_charges = {{1e6, -1e6, ChargeSign::Negative, 10.0}};
             // "-0" reads as negative zero, and the expected value has to say -0.0 because
             // SameScene compares bits.
             s.m_mobile = CSceneMobile{0.5, -0.0, ChargeSign::Positive, 10.0, 1000.0};
         }},
        {"numbers without digits on one side of the point, exponents with a sign",
         WithLines({{9, "carga 5. -.5 + 1.e1"}, {11, "movil .5 5e+3 - 1E0 0.0e-2"}}),
         [](CSceneData& s) {
             // "1.e1" is accepted as a charge because it equals 10: the rule of whole nanocoulombs
             // from 1 to 10 looks at the value and not at the spelling, so "10.0" passes and "1.5"
             // does not.
             s.m_charges = {{5.0, -0.5, ChargeSign::Positive, 10.0}};
             s.m_mobile = CSceneMobile{0.5, 5000.0, ChargeSign::Negative, 1.0, 0.0};
         }},
        // Rounded to the nearest double: a subnormal stays one, and below half the smallest
        // subnormal (1e-400, 2e-324) a number is zero, with its sign.
        {"numbers too small for a double",
         WithLines({{9, "carga 1e-400 -1e-400 + 5"}, {11, "movil 3e-324 -2e-324 + 1 100"}}),
         [](CSceneData& s) {
             // The smallest subnormal is about 4.94e-324 and half of it about 2.47e-324, so 3e-324
             // rounds up to it and -2e-324 goes to -0.0. Numbers that are too small are rounded,
             // while one that is too large, such as 1e400, is refused.
             s.m_charges = {{0.0, -0.0, ChargeSign::Positive, 5.0}};
             s.m_mobile = CSceneMobile{std::numeric_limits<double>::denorm_min(), -0.0,
                                       ChargeSign::Positive, 1.0, 100.0};
         }},
        {"values shown, logarithmic colours",
         WithLine(8, "periodo 2\nvalores si\nescala logaritmica"),
         [](CSceneData& s) {
             s.m_display.showValues = true;
             s.m_display.colorScale = ColorScale::Logarithmic;
         }},
        {"values and colours written out at their defaults, accented",
         WithLine(8, "escala normal\nvalores no\nperiodo 2"), same},
        {"accented yes and logarithmic", WithLine(8, "periodo 2\nvalores sí\nescala logarítmica"),
         [](CSceneData& s) {
             s.m_display.showValues = true;
             s.m_display.colorScale = ColorScale::Logarithmic;
         }},
        {"lines and seed points hidden", WithLines({{4, "lineas no"}, {5, "puntos no"}}),
         [](CSceneData& s) {
             // Both flags go off together because seed points without lines are refused.
             s.m_display.showEquipotentials = s.m_display.showControlPoints = false;
         }},
        {"exactly the most charges", ManyCharges(kSceneMaxCharges),
         [](CSceneData& s) {
             s.m_charges.assign(kSceneMaxCharges, {100, 200, ChargeSign::Negative, 2.0});
         }},
        {"exactly the most lines", ManyLines(kSceneMaxLines),
         [](CSceneData& s) {
             s.m_lines.assign(kSceneMaxLines, {1, 2});
         }},
    };
    for (const Case& c : cases) {
        CSceneData expected = ValidScene();
        c.expect(expected);
        CSceneError error;
        const auto scene = ReadSceneFile(c.text, &error);
        ASSERT_TRUE(scene) << c.what << ": " << error.Message();
        EXPECT_TRUE(SameScene(*scene, expected)) << c.what;
    }
}

TEST(SceneFileTest, DamagedFilesAreRefusedWithLineAndReason) {
    // The rows also fix the order of the checks. A byte order mark is reported before the header
    // is looked at. The PNG signature starts with 0x89, which is not valid UTF-8, yet the reason
    // is that it is no scene, so the header is judged before the text encoding of its line.
    struct Case {
        std::string text;
        int line;
        // Compared in full, so a change to the reader's wording has to be made here too.
        std::string reason;
    };
    const std::string notAScene = "no es un archivo de escena de Quorvane";
    const std::string notUtf8 = "el texto no es UTF-8 válido";
    const std::string utf16 = "el archivo está en otra codificación (UTF-16); guárdelo como UTF-8";
    // One byte over the limit. The header with its newline is 18 bytes and replaces 18 newlines,
    // so the length stays the same and the size is the one thing wrong with the text.
    std::string tooBig(kSceneFileMaxBytes + 1, '\n');
    tooBig.replace(0, 18, "quorvane-escena 1\n");
    const std::vector<Case> cases = {
        // Another format, another version.
        {"hola\n", 1, notAScene},
        {"\x89PNG\r\n\x1a\n", 1, notAScene},
        {"quorvane-escenas 1\nfin\n", 1, notAScene},
        {" quorvane-escena 1\n", 1, notAScene},
        {WithLine(1, "quorvane-escena 2"), 1,
         "versión 2 del formato, posterior a la que lee este programa (1)"},
        {WithLine(1, "quorvane-escena 1.0"), 1, "versión del formato no válida «1.0»"},
        {WithLine(1, "quorvane-escena 0"), 1, "versión del formato no válida «0»"},
        // The optional records.
        {WithLine(8, "periodo 2\nescala roja"), 9,
         "escala no válida «roja» (normal o logaritmica)"},
        {WithLine(8, "periodo 2\nvalores quizá"), 9, "valor no válido «quizá» (si o no)"},
        {WithLine(8, "periodo 2\nvalores si\nvalores no"), 10,
         "«valores» repetido (ya en la línea 9)"},
        {WithLine(8, "periodo 2\nescala"), 9,
         "«escala» lleva 1 valor (normal o logaritmica), no 0"},
        {WithLine(1, "quorvane-escena"), 1, "falta la versión del formato tras «quorvane-escena»"},
        {WithLine(1, "quorvane-escena 1 escena"), 1, "texto de más tras la versión: «escena»"},
        // Text in another encoding than plain UTF-8.
        {"\xEF\xBB\xBF" + Join(kValidLines), 0,
         "el archivo está en otra codificación (UTF-8 con BOM); guárdelo como UTF-8 sin BOM"},
        {WideText(Join(kValidLines), 2, false, true), 0, utf16},
        {WideText(Join(kValidLines), 2, true, true), 0, utf16},
        {WideText(Join(kValidLines), 2, false, false), 0, utf16},
        {WideText(Join(kValidLines), 2, true, false), 0, utf16},
        {WideText(Join(kValidLines), 4, false, true), 0,
         "el archivo está en otra codificación (UTF-32); guárdelo como UTF-8"},
        // Numbers.
        {WithLine(9, "carga 1,5 4000 + 1"), 9, "número no válido «1,5»"},
        {WithLine(9, "carga 0x10 4000 + 1"), 9, "número no válido «0x10»"},
        {WithLine(9, "carga +5 4000 + 1"), 9, "número no válido «+5»"},
        {WithLine(9, "carga nan 4000 + 1"), 9, "número no finito «nan»"},
        {WithLine(9, "carga 5000 -inf + 1"), 9, "número no finito «-inf»"},
        {WithLine(9, "carga 1e400 4000 + 1"), 9, "número fuera de rango «1e400»"},
        {WithLine(9, "carga -0.001e99999999999999999999 0 + 1"), 9,
         "número fuera de rango «-0.001e99999999999999999999»"},
        {WithLine(9, "carga 5000 1000000.1 + 1"), 9,
         "coordenada fuera de -1000000 … 1000000: «1000000.1»"},
        {WithLine(11, "movil -1e7 8000 + 1 100"), 11,
         "coordenada fuera de -1000000 … 1000000: «-1e7»"},
        {WithLine(10, "linea 5500.5 4500"), 10, "coordenada entera no válida «5500.5»"},
        {WithLine(10, "linea 5500 -1000001"), 10,
         "coordenada fuera de -1000000 … 1000000: «-1000001»"},
        {WithLine(10, "linea 99999999999999999999 0"), 10,
         "coordenada fuera de -1000000 … 1000000: «99999999999999999999»"},
        {WithLine(9, "carga " + std::string(60, '7') + "x 0 + 1"), 9,
         "número no válido «" + std::string(40, '7') + "…»"},
        // Signs and magnitudes.
        {WithLine(9, "carga 5000 4000 * 1"), 9, "signo no válido «*» (+ o -)"},
        {WithLine(9, "carga 5000 4000 + 0"), 9,
         "carga no válida «0» (nanocoulombs enteros de 1 a 10)"},
        {WithLine(9, "carga 5000 4000 - 11"), 9,
         "carga no válida «11» (nanocoulombs enteros de 1 a 10)"},
        {WithLine(11, "movil 2000 8000 + 1.5 100"), 11,
         "carga no válida «1.5» (nanocoulombs enteros de 1 a 10)"},
        {WithLine(11, "movil 2000 8000 + 1 1001"), 11,
         "peso no válido «1001» (gramos enteros de 0 a 1000)"},
        {WithLine(11, "movil 2000 8000 + 1 -1"), 11,
         "peso no válido «-1» (gramos enteros de 0 a 1000)"},
        {WithLine(11, "movil 2000 8000 + 1 99.5"), 11,
         "peso no válido «99.5» (gramos enteros de 0 a 1000)"},
        // Toggles and period.
        {WithLine(2, "mapa quizas"), 2, "valor no válido «quizas» (si o no)"},
        {WithLine(2, "mapa SI"), 2, "valor no válido «SI» (si o no)"},
        {WithLine(8, "periodo 3"), 8, "periodo no válido «3» (milisegundos pares de 2 a 100)"},
        {WithLine(8, "periodo 0"), 8, "periodo no válido «0» (milisegundos pares de 2 a 100)"},
        {WithLine(8, "periodo 102"), 8, "periodo no válido «102» (milisegundos pares de 2 a 100)"},
        {WithLine(8, "periodo -2"), 8, "periodo no válido «-2» (milisegundos pares de 2 a 100)"},
        {WithLine(4, "lineas no"), 5, "«puntos si» con «lineas no»"},
        // Records.
        {WithLine(3, "flecha no"), 3, "registro desconocido «flecha»"},
        {WithLine(2, "mapa\xc2\xa0si"), 2, "registro desconocido «mapa\\u00a0si»"},
        {WithLine(9, "carga 5000\xe2\x80\x8b 4000 + 1"), 9, "número no válido «5000\\u200b»"},
        {WithLine(2, "mapa si\nmapa no"), 3, "«mapa» repetido (ya en la línea 2)"},
        {WithLine(11, "movil 2000 8000 + 1 100\nmovil 0 0 + 1 100"), 12,
         "«movil» repetido (ya en la línea 11)"},
        {WithLine(9, "carga 5000 4000 +"), 9,
         "«carga» lleva 4 valores (x y signo nanocoulombs), no 3"},
        {WithLine(2, "mapa"), 2, "«mapa» lleva 1 valor (si o no), no 0"},
        {WithLine(12, "fin 1"), 12, "«fin» no lleva valores, no 1"},
        {WithLine(8, ""), 11, "falta «periodo»"},
        {WithLine(7, ""), 11, "falta «rejilla»"},
        {WithLine(12, "fin\ncarga 1 1 + 1"), 13, "texto después de «fin»"},
        {ManyCharges(kSceneMaxCharges + 1), 9 + static_cast<int>(kSceneMaxCharges),
         "más de 1000 cargas"},
        {ManyLines(kSceneMaxLines + 1), 10 + static_cast<int>(kSceneMaxLines),
         "más de 1000 líneas equipotenciales"},
        // Truncated files.
        {WithLine(12, ""), 11, "archivo incompleto: falta «fin» al final"},
        {Join(kValidLines).substr(0, 125), 10, "archivo incompleto: falta «fin» al final"},
        {Join(kValidLines).substr(0, 102), 9,
         "«carga» lleva 4 valores (x y signo nanocoulombs), no 2"},
        {"quorvane-escena 1", 1, "archivo incompleto: falta «fin» al final"},
        // Binary content, text that is not UTF-8, huge lines and files.
        {WithLine(10, std::string("linea 5500 45\0"
                                  "00",
                                  16)),
         10, "contenido binario (byte nulo)"},
        {WithLine(3, "flechas no\x1b"), 3, "carácter de control U+001B"},
        {WithLine(3, "flechas\rno"), 3, "carácter de control U+000D"},
        {Join(kValidLines).substr(0, Join(kValidLines).size() - 1) + "\r", 12,
         "carácter de control U+000D"},
        {WithLine(3, "# \xc2\x85"), 3, "carácter de control U+0085"},
        {WithLine(3, "# \xff"), 3, notUtf8},
        {WithLine(3, "# \xc0\x80"), 3, notUtf8},         // overlong NUL
        {WithLine(3, "# \xe0\x80\xaf"), 3, notUtf8},     // overlong slash
        {WithLine(3, "# \xed\xa0\x80"), 3, notUtf8},     // surrogate
        {WithLine(3, "# \xf4\x90\x80\x80"), 3, notUtf8}, // beyond U+10FFFF
        {WithLine(3, "# \xc3"), 3, notUtf8},             // cut sequence
        {WithLine(3, "# " + std::string(kSceneLineMaxBytes, 'x')), 3,
         "línea demasiado larga (más de 1024 bytes)"},
        {tooBig, 0, "el archivo ocupa más de 4 MiB"},
    };
    for (const Case& c : cases) {
        // A new error for each row, so a reason left by the row before cannot pass for this one.
        CSceneError error;
        const auto scene = ReadSceneFile(c.text, &error);
        // The text is cut to 300 bytes because one row is larger than 4 MiB.
        EXPECT_FALSE(scene) << Escaped(c.text.substr(0, 300));
        EXPECT_EQ(error.m_line, c.line) << c.reason;
        EXPECT_EQ(error.m_reason, c.reason) << Escaped(c.text.substr(0, 300));
    }

    // Message puts "línea 9: " before the reason, and nothing when the line is 0. The same error
    // object is used twice on purpose: the second read has to reset the line, or the old prefix
    // would remain.
    CSceneError error;
    ReadSceneFile(WithLine(9, "carga 1,5 4000 + 1"), &error);
    EXPECT_EQ(error.Message(), "línea 9: número no válido «1,5»");
    ReadSceneFile(tooBig, &error);
    EXPECT_EQ(error.Message(), "el archivo ocupa más de 4 MiB");
}

// ---- The reader under mutation --------------------------------------------------------------

class Mutator {
public:
    // Keeps a reference, so the RandomScenes must outlive the mutator. Scenes and mutations draw
    // from one sequence, and a failing mutant comes back only if the calls before it are the same.
    explicit Mutator(RandomScenes& random) : m_random(random) {}

    // Works on its own copy, so the valid texts stay intact for later rounds. Up to three changes
    // are stacked, so that one text can hold several kinds of damage.
    std::string Mutate(std::string text) {
        const int count = m_random.Uniform(1, 3);
        for (int k = 0; k < count; ++k)
            MutateOnce(text);
        return text;
    }

private:
    RandomScenes& m_random;

    // The result may equal the size, which is a valid place to insert, erase, truncate or start a
    // search. Cases that touch a byte take it modulo the size, which turns the end into 0, and
    // they test for an empty text first, since the modulo would divide by zero.
    std::size_t Position(const std::string& text) {
        return text.empty() ? 0 : static_cast<std::size_t>(m_random.Uniform(0, int(text.size())));
    }

    // Start offsets of the lines.
    static std::vector<std::size_t> LineStarts(const std::string& text) {
        std::vector<std::size_t> starts = {0};
        // Stopping one short leaves out the place after a final newline: "a\nb\n" gives 0 and 2,
        // not 4. An empty text still gives one start, 0, so callers can pick from the list without
        // a check.
        for (std::size_t i = 0; i + 1 < text.size(); ++i)
            if (text[i] == '\n')
                starts.push_back(i + 1);
        return starts;
    }

    std::string Piece() {
        // Chosen to meet the reader's checks: values on both sides of a limit, such as 10 and 11
        // or 1000 and 1001, records that are then repeated, and bytes that are not UTF-8, such as
        // a lone \xc3. The null byte is built with a count, because a string made from a literal
        // would end before it.
        static const std::vector<std::string> kPieces = {" ",
                                                         "\t",
                                                         "\n",
                                                         "\r\n",
                                                         "\r",
                                                         std::string(1, '\0'),
                                                         "\xff",
                                                         "\xc3",
                                                         "\xc3\xad",
                                                         "\xed\xa0\x80",
                                                         ",",
                                                         ".",
                                                         "-",
                                                         "+",
                                                         "e",
                                                         "e-400",
                                                         "e400",
                                                         "#",
                                                         "nan",
                                                         "inf",
                                                         "0",
                                                         "1",
                                                         "10",
                                                         "11",
                                                         "1000",
                                                         "1001",
                                                         "1e6",
                                                         "1000000.5",
                                                         "si",
                                                         "sí",
                                                         "no",
                                                         "fin\n",
                                                         "carga 1 2 + 3\n",
                                                         "linea 4 5\n",
                                                         "movil 1 2 - 3 4\n",
                                                         "mapa no\n",
                                                         "periodo 4\n",
                                                         "quorvane-escena 1\n",
                                                         "quorvane-escena 2\n"};
        return kPieces[m_random.Uniform(0, int(kPieces.size()) - 1)];
    }

    std::string HugeNumber() {
        std::string number;
        // The ranges straddle limits. Up to 1100 nines can pass the 1024 bytes allowed for a line,
        // exponents from 300 cross the largest double near 1.8e308, and 300 to 1000 zeros after
        // the point cross the smallest subnormal near 4.9e-324. The default is the largest long
        // long, which a sum or a negation could overflow.
        switch (m_random.Uniform(0, 4)) {
        case 0:
            number.assign(m_random.Uniform(20, 1100), '9');
            break;
        case 1:
            number.append("1e").append(std::to_string(m_random.Uniform(300, 100000)));
            break;
        case 2:
            number.append("-0.").append(m_random.Uniform(300, 1000), '0').append("1");
            break;
        case 3:
            number.append("1").append(m_random.Uniform(300, 400), '0').append(".5");
            break;
        default:
            number = std::to_string(std::numeric_limits<long long>::max());
            break;
        }
        return number;
    }

    // Changes the text in place, and some cases may leave it as it was, for example when a search
    // finds no space or two equal lines are swapped. A mutant can therefore still be a valid
    // scene.
    void MutateOnce(std::string& text) {
        switch (m_random.Uniform(0, 9)) {
        case 0: // flip one bit
            if (!text.empty())
                text[Position(text) % text.size()] ^= char(1 << m_random.Uniform(0, 7));
            break;
        case 1: // overwrite a byte with any value
            if (!text.empty())
                text[Position(text) % text.size()] = char(m_random.Uniform(0, 255));
            break;
        case 2: // insert a piece
            text.insert(Position(text), Piece());
            break;
        case 3: { // delete a range
            const std::size_t at = Position(text);
            // Erasing at the very end removes nothing, and a count that runs past the end is cut
            // to what is there.
            text.erase(at, m_random.Uniform(1, 12));
            break;
        }
        case 4: { // swap two lines
            std::vector<std::string> lines;
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            if (lines.size() < 2)
                break;
            // Both draws may pick the same line, which leaves the order unchanged. Join ends the
            // last line with a newline, so a text that had lost its own gains one here.
            std::swap(lines[m_random.Uniform(0, int(lines.size()) - 1)],
                      lines[m_random.Uniform(0, int(lines.size()) - 1)]);
            text = Join(lines);
            break;
        }
        case 5: { // repeat a line, sometimes past the limits
            const auto starts = LineStarts(text);
            const std::size_t start = starts[m_random.Uniform(0, int(starts.size()) - 1)];
            const std::size_t end = text.find('\n', start);
            // The newline is copied with the line. If the last line has none, the rest of the text
            // is taken and the copies run together, so "fin" becomes "finfin".
            const std::string line =
                text.substr(start, end == std::string::npos ? end : end - start + 1);
            // About one time in 51 the line is inserted 990 to 1010 times, around the limit of
            // 1000 records. The original stays in place, so 1000 copies of a charge make at least
            // 1001.
            const int times = m_random.Uniform(0, 50) == 0 ? m_random.Uniform(990, 1010) : 1;
            std::string repeated;
            for (int k = 0; k < times; ++k)
                repeated += line;
            text.insert(start, repeated);
            break;
        }
        case 6: // truncate
            text.resize(Position(text));
            break;
        case 7: { // a number made huge, long or tiny
            const auto starts = LineStarts(text);
            const std::size_t start = starts[m_random.Uniform(0, int(starts.size()) - 1)];
            // The search starts at the line but does not end with it, so from a line without a
            // space, such as a blank one, it goes on to a later line. The word after the space is
            // replaced: in "carga 5000 4000 + 1" that is 5000.
            const std::size_t space = text.find(' ', start);
            if (space == std::string::npos)
                break;
            const std::size_t end = text.find_first_of(" \n", space + 1);
            text.replace(space + 1, end == std::string::npos ? end : end - space - 1, HugeNumber());
            break;
        }
        case 8: // a piece in place of a byte
            if (!text.empty())
                text.replace(Position(text) % text.size(), 1, Piece());
            break;
        default: { // a line's words glued or split
            // Removes one space, so that "mapa si" becomes "mapasi", an unknown record, and a
            // charge can lose one of its four values.
            const std::size_t at = text.find(' ', Position(text));
            if (at != std::string::npos)
                text.erase(at, 1);
            break;
        }
        }
    }
};

// There is no expected result for a random mutant, so the test checks what must hold either way:
// an accepted text gives a scene that survives writing and reading, and a refused one gives a
// usable error.
TEST(SceneFileTest, MutatedFilesReadAsScenesOrAreRefused) {
    RandomScenes random(77);
    Mutator mutator(random);
    std::vector<std::string> valid;
    // At most 4 charges and 4 lines keep the texts short, so that a random change often hits the
    // header, a toggle or "fin" and not just one more record.
    for (int k = 0; k < 40; ++k) {
        std::string text = WriteSceneFile(random.Scene(4));
        // Inserted after the first newline because the header has to stay on the first line.
        if (k % 4 == 0) // comments and spacing as a person might add them
            text.insert(text.find('\n') + 1, "# escena de prueba\n\n");
        valid.push_back(std::move(text));
    }

    constexpr int kMutants = 100000;
    int accepted = 0;
    for (int k = 0; k < kMutants; ++k) {
        // Goes through the 40 texts in turn, so each is mutated 2500 times.
        const std::string mutant = mutator.Mutate(valid[k % valid.size()]);
        CSceneError error;
        const auto scene = ReadSceneFile(mutant, &error);
        if (scene) {
            ++accepted;
            // The scenes are compared and not the texts, since an accepted mutant may hold
            // comments, spacing or number spellings that the writer does not reproduce.
            const std::string again = WriteSceneFile(*scene);
            const auto back = ReadSceneFile(again, &error);
            ASSERT_TRUE(back && SameScene(*back, *scene)) << error.Message() << "\nmutant:\n"
                                                          << Escaped(mutant);
            continue;
        }
        // The added 1 counts what follows the last newline as a line, so an error there is still
        // within bounds.
        const auto lines = 1 + std::count(mutant.begin(), mutant.end(), '\n');
        ASSERT_TRUE(error.m_line >= 0 && error.m_line <= lines && !error.m_reason.empty() &&
                    error.m_reason.size() < 200 && IsUtf8(error.Message()))
            << error.Message() << "\nmutant:\n"
            << Escaped(mutant);
    }
    // Both outcomes occur often, or the mutations would not reach the reader's paths.
    EXPECT_GT(accepted, kMutants / 50);
    // With 100000 mutants, both the accepted and the refused must number more than 2000.
    EXPECT_LT(accepted, kMutants - kMutants / 50);
}

// A scene's title for the examples menu: its first comment before the records, up to a colon,
// cut to a whole character and word when long; nothing for a text that is not a scene file.
TEST(SceneFileTest, TitleComesFromTheFirstComment) {
    const std::string h = "quorvane-escena 1\n";
    // Three of these words with spaces between them make 62 bytes, which is too long, so the title
    // falls back to the last whole word that fits: two words, 41 bytes.
    const std::string longWords(20, 'a');
    // The text up to "entero" takes 59 bytes, as é counts for two. The word after it does not fit
    // and is dropped with the space before it.
    const std::string accents = "Cargas eléctricas en un campo muy largo que no cabe entero ñññ";
    // Comments with nothing before the colon are passed over, as are further # signs at the start.
    // In the row with 59 letters, ñ would end at byte 61 and is dropped whole instead of being
    // split. The 70 letters have no space to cut at, so the limit itself decides.
    const struct {
        std::string text;
        std::string title;
    } cases[] = {
        {h + "# Dipolo: una carga positiva y una negativa\nmapa si\n", "Dipolo"},
        {h + "\n  \t\n#   Sin dos puntos   \r\nmapa si\n", "Sin dos puntos"},
        {h + "#\n# : \n## Tras vacíos: sí\n", "Tras vacíos"},
        {h + "mapa si\n# Después de un registro\n", ""},
        {h, ""},
        {"quorvane-escena 1", ""},
        {"# Dipolo: no es una escena\n", ""},
        {"quorvane-escenas 1\n# Dipolo\n", ""},
        {h + "# " + longWords + " " + longWords + " " + longWords + "\n",
         longWords + " " + longWords},
        {h + "# " + accents + "\n", "Cargas eléctricas en un campo muy largo que no cabe entero"},
        {h + "# " + std::string(59, 'x') + "ñ\n", std::string(59, 'x')},
        {h + "# " + std::string(70, 'x') + "\n", std::string(kSceneTitleMaxBytes, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Escaped(c.text));
        EXPECT_EQ(SceneFileTitle(c.text), c.title);
        // The limit is in bytes and not in characters, so accented titles hold fewer letters.
        EXPECT_LE(SceneFileTitle(c.text).size(), kSceneTitleMaxBytes);
    }
    // The header's word must be followed by a blank to start a scene file.
    EXPECT_TRUE(StartsAsSceneFile("quorvane-escena\t1\n"));
    // Stricter than the reader on this point: ReadSceneFile takes the bare word for a header and
    // reports that its version is missing.
    EXPECT_FALSE(StartsAsSceneFile("quorvane-escena"));
    EXPECT_FALSE(StartsAsSceneFile(" quorvane-escena 1\n"));
}

} // namespace

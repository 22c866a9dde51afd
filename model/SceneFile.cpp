/*
 * Turns a scene into its line-based text form and back, and picks a title out of such a text's
 * comments. Writing appends one record per line in a fixed order and checks nothing. Reading makes
 * a single pass: each line is checked as text, split into words and handed to the function for its
 * record, which fills the scene being built or throws a refusal that becomes the caller's error,
 * so a scene comes back whole or not at all. Both directions share the toggle table and the record
 * names, so a change to the format has to touch both.
 */
#include "model/SceneFile.h"

#include "platform/core/TextEscape.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace {

constexpr std::string_view kEndRecord = "fin";
// The writer puts the plain spelling; the reader takes the accented one as well.
constexpr std::string_view kYes = "si";
constexpr std::string_view kYesAccented = "sí";
constexpr std::string_view kNo = "no";
// The optional records of the values shown as numbers and of the map's colour rule.
constexpr std::string_view kValuesRecord = "valores";
constexpr std::string_view kScaleRecord = "escala";
constexpr std::string_view kScaleNormal = "normal";
constexpr std::string_view kScaleLogarithmic = "logaritmica";
constexpr std::string_view kScaleLogarithmicAccented = "logarítmica";
// A quoted piece of a refused line is cut to this many bytes.
constexpr std::size_t kQuoteMaxBytes = 40;

// The display toggles, one record each, in the order the writer puts them.
struct ToggleRecord {
    std::string_view name;
    // A member pointer, so that one table drives the writer, the reader and the check for missing
    // toggles.
    bool DisplaySettings::*member;
};
constexpr std::array<ToggleRecord, 6> kToggles = {{
    {"mapa", &DisplaySettings::showVoltage},
    {"flechas", &DisplaySettings::showField},
    {"lineas", &DisplaySettings::showEquipotentials},
    {"puntos", &DisplaySettings::showControlPoints},
    {"fuerzas", &DisplaySettings::showForces},
    {"rejilla", &DisplaySettings::showGridLines},
}};
// Positions of "lineas" and "puntos" in kToggles, for the check in End; they must follow those
// entries if the table is reordered.
constexpr std::size_t kLinesToggle = 2;
constexpr std::size_t kPointsToggle = 3;

// ---- Writing --------------------------------------------------------------------------------

// The shortest digits that read back as the same double, in plain decimal notation while that
// stays short (every coordinate of the plane), in exponent notation otherwise.
void AppendNumber(std::string& out, double value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // Fixed notation of 1e300 needs 301 digits and does not fit, so to_chars reports an error; the
    // shortest form, at most 24 characters for a double, then does.
    if (result.ec != std::errc{})
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // The separator goes before the value, so callers append a record's name without a trailing
    // space.
    out.push_back(' ');
    out.append(buffer, result.ptr);
}

// With a double overload beside this one, an int argument would be ambiguous, hence the casts at
// the calls.
void AppendNumber(std::string& out, long long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.push_back(' ');
    out.append(buffer, result.ptr);
}

// The plus is written out too, because the reader demands a sign word in its place.
void AppendSign(std::string& out, ChargeSign sign) {
    out.append(sign == ChargeSign::Negative ? " -" : " +");
}

// ---- Reading --------------------------------------------------------------------------------

// Thrown inside the reader only, caught by ReadSceneFile.
struct Refusal {
    // 0 when the reason concerns the file as a whole; the message then names no line.
    int line;
    std::string reason;
};

// «token», cut at a character boundary when it is long (the line is valid UTF-8 by then), with
// its invisible characters escaped: a word holding a no-break space must not look like two.
std::string Quote(std::string_view token) {
    std::string quoted = "«";
    if (token.size() <= kQuoteMaxBytes) {
        quoted.append(AfxEscapeText(token));
    } else {
        // Steps back from a continuation byte (10xxxxxx) to the first byte of its character: with
        // a two-byte character at bytes 39 and 40, cut goes from 40 to 39 and the character is
        // dropped whole.
        std::size_t cut = kQuoteMaxBytes;
        while (cut > 0 && (static_cast<unsigned char>(token[cut]) & 0xC0) == 0x80)
            --cut;
        // Cut before escaping, so that the limit counts the file's own bytes and no escape
        // sequence is split.
        quoted.append(AfxEscapeText(token.substr(0, cut)));
        quoted.append("…");
    }
    quoted.append("»");
    return quoted;
}

// The reason why a line is not text the format allows, or an empty string: a NUL byte, a control
// character other than the tab (C0, DEL or C1), or bytes that are not UTF-8 (overlong forms,
// surrogates and code points beyond U+10FFFF included).
std::string TextProblem(std::string_view line) {
    for (std::size_t i = 0; i < line.size();) {
        const Utf8Character c = AfxDecodeUtf8(line, i);
        if (c.length == 0)
            return "el texto no es UTF-8 válido";
        // Tested before the control characters, to which NUL also belongs, so that it gets a
        // message of its own.
        if (c.codePoint == 0)
            return "contenido binario (byte nulo)";
        if (c.codePoint != '\t' && AfxIsControlCharacter(c.codePoint)) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            // Two hexadecimal digits are enough, since the last control character is U+009F:
            // U+0085 gives 8, then 5.
            std::string reason = "carácter de control U+00";
            reason.push_back(kHex[c.codePoint >> 4]);
            reason.push_back(kHex[c.codePoint & 0xF]);
            return reason;
        }
        i += c.length;
    }
    return {};
}

// The encoding of a file that holds text in another form than plain UTF-8, told from its first
// bytes (a byte order mark, or the header's first letters in UTF-16 without one), or an empty
// view.
std::string_view OtherEncoding(std::string_view bytes) {
    using namespace std::string_view_literals;
    // The sv suffix matters: these literals hold NUL bytes, and a plain literal turned into a view
    // would end at the first one.
    if (bytes.starts_with("\xEF\xBB\xBF"sv))
        return "UTF-8 con BOM";
    // Must come before UTF-16, whose little-endian mark FF FE is also the start of the UTF-32 one.
    if (bytes.starts_with("\xFF\xFE\0\0"sv) || bytes.starts_with("\0\0\xFE\xFF"sv))
        return "UTF-32";
    if (bytes.starts_with("\xFF\xFE"sv) || bytes.starts_with("\xFE\xFF"sv) ||
        bytes.starts_with("q\0u\0o\0r\0"sv) || bytes.starts_with("\0q\0u\0o\0r"sv))
        return "UTF-16";
    return {};
}

// Whether a number that std::from_chars found out of range lies below 1 in magnitude (so that it
// is too small for a double rather than too large): the power of ten of its first significant
// digit, once its exponent is applied, is negative. text matched from_chars' pattern whole.
bool BelowOne(std::string_view text) {
    // Worked cases: 1e-400 has order 1 from its mantissa and -399 after the exponent, so it is
    // below 1; 1e400 ends at 401 and is not. In 0.05 the point is at index 1 and the 5 at index 3,
    // which gives order -1.
    const std::size_t mantissaEnd = std::min(text.find_first_of("eE"), text.size());
    const std::string_view mantissa = text.substr(0, mantissaEnd);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos)
        return true; // zero (never out of range)
    // 10^(order - 1) <= |value| < 10^order before the exponent.
    long long order = first < point ? static_cast<long long>(point - first)
                                    : -static_cast<long long>(first - point - 1);
    if (mantissaEnd < text.size()) {
        std::size_t i = mantissaEnd + 1;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        long long exponent = 0;
        for (; i < text.size(); ++i) // saturated: far beyond any double either way
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1000000LL);
        order += negative ? -exponent : exponent;
    }
    return order <= 0;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The words of one line: the first kMaxWords are kept, all are counted.
struct Words {
    // More than the longest record needs (movil, six words). Words beyond the limit still raise
    // the count, so ExpectValues refuses the line.
    static constexpr std::size_t kMaxWords = 8;
    std::array<std::string_view, kMaxWords> word;
    std::size_t count = 0;

    explicit Words(std::string_view line) {
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && IsBlank(line[i]))
                ++i;
            // Blanks at the end of the line make no word.
            if (i == line.size())
                break;
            const std::size_t start = i;
            while (i < line.size() && !IsBlank(line[i]))
                ++i;
            if (count < kMaxWords)
                word[count] = line.substr(start, i - start);
            ++count;
        }
    }
};

// Reads one file, once: the line counter, the lines where records were seen and the scene itself
// start empty and are not reset, so each file needs a new reader.
class SceneReader {
public:
    explicit SceneReader(std::string_view bytes) : m_bytes(bytes) {}

    CSceneData Read() {
        if (m_bytes.size() > kSceneFileMaxBytes)
            throw Refusal{0, "el archivo ocupa más de " + std::to_string(kSceneFileMaxBytes >> 20) +
                                 " MiB"};
        // Comes before the test of the first word, which such a file would fail with a message
        // that says nothing of its encoding.
        if (const std::string_view encoding = OtherEncoding(m_bytes); !encoding.empty())
            throw Refusal{0, "el archivo está en otra codificación (" + std::string(encoding) +
                                 "); guárdelo como UTF-8" +
                                 (encoding.starts_with("UTF-8") ? " sin BOM" : "")};
        if (!StartsWithMagic())
            Fail("no es un archivo de escena de Quorvane", 1);
        std::size_t pos = 0;
        while (pos < m_bytes.size()) {
            const std::size_t newline = m_bytes.find('\n', pos);
            // A last line without a newline is still read, while a newline at the very end opens
            // no extra empty line.
            const std::size_t end = newline == std::string_view::npos ? m_bytes.size() : newline;
            std::string_view line = m_bytes.substr(pos, end - pos);
            pos = newline == std::string_view::npos ? m_bytes.size() : newline + 1;
            ++m_line;
            if (newline != std::string_view::npos && !line.empty() && line.back() == '\r')
                line.remove_suffix(1); // a CR LF line end; a CR anywhere else is refused below
            if (line.size() > kSceneLineMaxBytes)
                Fail("línea demasiado larga (más de " + std::to_string(kSceneLineMaxBytes) +
                     " bytes)");
            // Comments are checked like the rest, and before the split, because Quote needs valid
            // UTF-8 to find where a character begins.
            if (std::string problem = TextProblem(line); !problem.empty())
                Fail(problem);
            Record(Words(line));
        }
        // A file cut short is caught here instead of passing for a smaller scene, since End alone
        // sets m_endLine.
        if (m_endLine == 0)
            Fail("archivo incompleto: falta «fin» al final");
        return m_scene;
    }

private:
    // Not owned. The words of each line are views into it too, so the caller's bytes must stay in
    // place until Read returns.
    std::string_view m_bytes;
    int m_line = 0;
    int m_endLine = 0; // line of the end record, once read
    CSceneData m_scene;
    std::array<int, kToggles.size()> m_toggleLine{}; // where each toggle was given; 0: not yet
    // This and the next three hold the line where that record was given, 0 while it has not come;
    // NotRepeated sets them.
    int m_periodLine = 0;
    int m_valuesLine = 0;
    int m_scaleLine = 0;
    int m_mobileLine = 0;

    // Without a line the refusal names the one being read; pass a line only when the cause lies
    // elsewhere.
    [[noreturn]] void Fail(std::string reason, int line = 0) const {
        throw Refusal{line ? line : m_line, std::move(reason)};
    }

    bool StartsWithMagic() const {
        if (m_bytes.substr(0, kSceneFileMagic.size()) != kSceneFileMagic)
            return false;
        // The bare word is let through here so that Header can give the more exact reason, a
        // missing version.
        if (m_bytes.size() == kSceneFileMagic.size())
            return true;
        // The word must end here, so that a longer word with the same beginning is refused.
        const char next = m_bytes[kSceneFileMagic.size()];
        return IsBlank(next) || next == '\r' || next == '\n';
    }

    void Record(const Words& words) {
        if (m_line == 1) {
            Header(words);
            return;
        }
        // Tested before m_endLine, so blank lines and comments may follow the end record. A #
        // further along a line is an ordinary word and counts as a value.
        if (words.count == 0 || words.word[0].front() == '#')
            return; // a blank line or a comment
        if (m_endLine != 0)
            Fail("texto después de «fin»");
        const std::string_view name = words.word[0];
        // Names are compared whole, which keeps the toggle "lineas" apart from the record "linea",
        // a single seed point.
        for (std::size_t t = 0; t < kToggles.size(); ++t) {
            if (name == kToggles[t].name) {
                Toggle(words, t);
                return;
            }
        }
        if (name == "periodo")
            Period(words);
        else if (name == kValuesRecord)
            Values(words);
        else if (name == kScaleRecord)
            Scale(words);
        else if (name == "carga")
            Charge(words);
        else if (name == "linea")
            Line(words);
        else if (name == "movil")
            Mobile(words);
        else if (name == kEndRecord)
            End(words);
        else
            Fail("registro desconocido " + Quote(name));
    }

    // Refuses a record with another number of values than expected; what names them.
    void ExpectValues(const Words& words, std::size_t expected, std::string_view what) const {
        // Cannot wrap below zero: Record returns early on a line without words.
        const std::size_t values = words.count - 1;
        if (values == expected)
            return;
        if (expected == 0)
            Fail(Quote(words.word[0]) + " no lleva valores, no " + std::to_string(values));
        Fail(Quote(words.word[0]) + " lleva " + std::to_string(expected) +
             (expected == 1 ? " valor (" : " valores (") + std::string(what) + "), no " +
             std::to_string(values));
    }

    // Also marks the record as seen, through the reference, so each record allowed only once calls
    // this exactly once.
    void NotRepeated(const Words& words, int& seenLine) const {
        if (seenLine != 0)
            Fail(Quote(words.word[0]) + " repetido (ya en la línea " + std::to_string(seenLine) +
                 ")");
        seenLine = m_line;
    }

    void Header(const Words& words) {
        if (words.count < 2)
            Fail("falta la versión del formato tras " + Quote(kSceneFileMagic));
        const std::string_view text = words.word[1];
        int version = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), version);
        // The whole word must be one integer: in "1.0" or "2x" the parse stops early and end falls
        // short. A number too large for an int is refused here too, not as a later version.
        if (ec != std::errc{} || end != text.data() + text.size() || version < 1)
            Fail("versión del formato no válida " + Quote(text));
        // Versions from 1 up to kSceneFileVersion pass, and the records that follow are read by
        // the same rules for each.
        if (version > kSceneFileVersion)
            Fail("versión " + std::to_string(version) +
                 " del formato, posterior a la que lee este programa (" +
                 std::to_string(kSceneFileVersion) + ")");
        if (words.count > 2)
            Fail("texto de más tras la versión: " + Quote(words.word[2]));
    }

    double Number(std::string_view text) const {
        double value = 0.0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Refusing a partly read word first ensures that BelowOne gets text that is a number from
        // end to end.
        if (ec == std::errc::invalid_argument || end != text.data() + text.size())
            Fail("número no válido " + Quote(text));
        if (ec == std::errc::result_out_of_range) {
            // Too small for a double: it rounds to zero, as a smaller subnormal would.
            if (!BelowOne(text))
                Fail("número fuera de rango " + Quote(text));
            // from_chars leaves value untouched when the number is out of range, so the result is
            // made here, with the sign kept.
            return text.starts_with('-') ? -0.0 : 0.0;
        }
        // from_chars also reads words such as "inf" and "nan" without an error.
        if (!std::isfinite(value))
            Fail("número no finito " + Quote(text));
        return value;
    }

    static std::string CoordinateRangeProblem(std::string_view text) {
        const std::string limit = std::to_string(static_cast<long>(kSceneMaxCoordinate));
        return "coordenada fuera de -" + limit + " … " + limit + ": " + Quote(text);
    }

    double Coordinate(std::string_view text) const {
        const double value = Number(text);
        // Both limits are themselves allowed.
        if (std::fabs(value) > kSceneMaxCoordinate)
            Fail(CoordinateRangeProblem(text));
        return value;
    }

    int IntegerCoordinate(std::string_view text) const {
        int value = 0;
        // Stricter than Coordinate: "250.0" and "1e3" stop the parse before the end of the word
        // and are refused.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc::invalid_argument || end != text.data() + text.size())
            Fail("coordenada entera no válida " + Quote(text));
        // An overflow leaves value at 0, which would pass the range test, so the error code has to
        // be looked at as well.
        if (ec == std::errc::result_out_of_range || value < -kSceneMaxCoordinate ||
            value > kSceneMaxCoordinate)
            Fail(CoordinateRangeProblem(text));
        return value;
    }

    ChargeSign Sign(std::string_view text) const {
        if (text == "+")
            return ChargeSign::Positive;
        if (text == "-")
            return ChargeSign::Negative;
        // Fail does not return, so no value is needed after it.
        Fail("signo no válido " + Quote(text) + " (+ o -)");
    }

    // A whole number within min ... max; refused as "<refusal> «text» (<unit> enteros de ...)".
    double WholeNumber(std::string_view text, int min, int max, std::string_view refusal,
                       std::string_view unit) const {
        // Read as a double first, so "5.0" and "5e0" are accepted as 5, while 2.5 differs from its
        // floor, 2, and is refused.
        const double value = Number(text);
        if (value < min || value > max || value != std::floor(value))
            Fail(std::string(refusal) + " " + Quote(text) + " (" + std::string(unit) +
                 " enteros de " + std::to_string(min) + " a " + std::to_string(max) + ")");
        return value;
    }

    double NanoCoulombs(std::string_view text) const {
        return WholeNumber(text, kSceneMinNanoCoulombs, kSceneMaxNanoCoulombs, "carga no válida",
                           "nanocoulombs");
    }

    double Grams(std::string_view text) const {
        return WholeNumber(text, kSceneMinGrams, kSceneMaxGrams, "peso no válido", "gramos");
    }

    // A record of one "si" or "no", at most once: its value.
    bool YesOrNo(const Words& words, int& seenLine) const {
        // The count comes first: only then is word[1] sure to be the record's value.
        ExpectValues(words, 1, "si o no");
        NotRepeated(words, seenLine);
        const std::string_view value = words.word[1];
        if (value == kYes || value == kYesAccented)
            return true;
        if (value != kNo)
            Fail("valor no válido " + Quote(value) + " (si o no)");
        return false;
    }

    void Toggle(const Words& words, std::size_t toggle) {
        m_scene.m_display.*kToggles[toggle].member = YesOrNo(words, m_toggleLine[toggle]);
    }

    // The optional records: written only when they differ from the scene at start, so that a
    // file without them reads as before.
    void Values(const Words& words) { m_scene.m_display.showValues = YesOrNo(words, m_valuesLine); }

    void Scale(const Words& words) {
        ExpectValues(words, 1, "normal o logaritmica");
        NotRepeated(words, m_scaleLine);
        const std::string_view value = words.word[1];
        if (value == kScaleNormal)
            m_scene.m_display.colorScale = ColorScale::Normal;
        else if (value == kScaleLogarithmic || value == kScaleLogarithmicAccented)
            m_scene.m_display.colorScale = ColorScale::Logarithmic;
        else
            Fail("escala no válida " + Quote(value) + " (normal o logaritmica)");
    }

    void Period(const Words& words) {
        ExpectValues(words, 1, "milisegundos");
        NotRepeated(words, m_periodLine);
        const std::string_view text = words.word[1];
        // Unsigned, so from_chars takes no minus sign and a negative period is refused as
        // malformed.
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc{} || end != text.data() + text.size() || value < kSceneMinPeriod ||
            value > kSceneMaxPeriod || value % kScenePeriodStep != 0)
            Fail("periodo no válido " + Quote(text) + " (milisegundos pares de " +
                 std::to_string(kSceneMinPeriod) + " a " + std::to_string(kSceneMaxPeriod) + ")");
        m_scene.m_display.animationPeriod = value;
    }

    void Charge(const Words& words) {
        ExpectValues(words, 4, "x y signo nanocoulombs");
        // Charges are added one at a time, so testing for equality is enough to hold the limit.
        if (m_scene.m_charges.size() == kSceneMaxCharges)
            Fail("más de " + std::to_string(kSceneMaxCharges) + " cargas");
        CSceneCharge charge;
        charge.m_x = Coordinate(words.word[1]);
        charge.m_y = Coordinate(words.word[2]);
        charge.m_sign = Sign(words.word[3]);
        charge.m_charge = NanoCoulombs(words.word[4]);
        // File order is kept, and WriteSceneFile writes the charges in the same order. Two equal
        // records give two charges.
        m_scene.m_charges.push_back(charge);
    }

    void Line(const Words& words) {
        ExpectValues(words, 2, "x y");
        if (m_scene.m_lines.size() == kSceneMaxLines)
            Fail("más de " + std::to_string(kSceneMaxLines) + " líneas equipotenciales");
        CSceneLine line;
        // Seeds are whole units, unlike the positions of charges, which may have fractions.
        line.m_seedX = IntegerCoordinate(words.word[1]);
        line.m_seedY = IntegerCoordinate(words.word[2]);
        m_scene.m_lines.push_back(line);
    }

    void Mobile(const Words& words) {
        ExpectValues(words, 5, "x y signo nanocoulombs gramos");
        NotRepeated(words, m_mobileLine);
        CSceneMobile mobile;
        mobile.m_x = Coordinate(words.word[1]);
        mobile.m_y = Coordinate(words.word[2]);
        mobile.m_sign = Sign(words.word[3]);
        mobile.m_charge = NanoCoulombs(words.word[4]);
        mobile.m_weight = Grams(words.word[5]);
        m_scene.m_mobile = mobile;
    }

    // The end record: everything the format requires must have come before it.
    void End(const Words& words) {
        ExpectValues(words, 0, "");
        // The six toggles and the period are required; valores, escala, carga, linea and movil may
        // be absent.
        for (std::size_t t = 0; t < kToggles.size(); ++t)
            if (m_toggleLine[t] == 0)
                Fail("falta " + Quote(kToggles[t].name));
        if (m_periodLine == 0)
            Fail("falta «periodo»");
        // The seed points are only ever shown together with their lines.
        if (m_scene.m_display.showControlPoints && !m_scene.m_display.showEquipotentials)
            Fail("«puntos si» con «lineas no»",
                 std::max(m_toggleLine[kLinesToggle], m_toggleLine[kPointsToggle]));
        // Set once the checks have passed. From here on Record refuses everything but blank lines
        // and comments, a second end record included.
        m_endLine = m_line;
    }
};

} // namespace

// The reader needs only the header first and the end record last; the order between them is this
// function's choice. Values go out as they are, so keeping them within the ranges and counts that
// the reader enforces is up to the caller.
std::string WriteSceneFile(const CSceneData& scene) {
    std::string out;
    // An estimate that saves regrowth; a longer text still fits, since the string grows as needed.
    out.reserve(160 + 48 * scene.m_charges.size() + 24 * scene.m_lines.size());
    out.append(kSceneFileMagic);
    AppendNumber(out, static_cast<long long>(kSceneFileVersion));
    out.push_back('\n');
    for (const ToggleRecord& toggle : kToggles) {
        out.append(toggle.name);
        out.push_back(' ');
        out.append(scene.m_display.*toggle.member ? kYes : kNo);
        out.push_back('\n');
    }
    out.append("periodo");
    AppendNumber(out, static_cast<long long>(scene.m_display.animationPeriod));
    out.push_back('\n');
    // Left out when off, which is also how the optional record reads when absent, provided a new
    // scene starts with it off.
    if (scene.m_display.showValues) {
        out.append(kValuesRecord);
        out.append(" si\n");
    }
    // With two rules in ColorScale, anything but Normal is Logarithmic; a third rule would need
    // its own word here and in Scale.
    if (scene.m_display.colorScale != ColorScale::Normal) {
        out.append(kScaleRecord);
        out.push_back(' ');
        out.append(kScaleLogarithmic);
        out.push_back('\n');
    }
    for (const CSceneCharge& charge : scene.m_charges) {
        out.append("carga");
        AppendNumber(out, charge.m_x);
        AppendNumber(out, charge.m_y);
        AppendSign(out, charge.m_sign);
        AppendNumber(out, charge.m_charge);
        out.push_back('\n');
    }
    for (const CSceneLine& line : scene.m_lines) {
        out.append("linea");
        AppendNumber(out, static_cast<long long>(line.m_seedX));
        AppendNumber(out, static_cast<long long>(line.m_seedY));
        out.push_back('\n');
    }
    if (const auto& mobile = scene.m_mobile) {
        out.append("movil");
        AppendNumber(out, mobile->m_x);
        AppendNumber(out, mobile->m_y);
        AppendSign(out, mobile->m_sign);
        AppendNumber(out, mobile->m_charge);
        AppendNumber(out, mobile->m_weight);
        out.push_back('\n');
    }
    out.append(kEndRecord);
    out.push_back('\n');
    return out;
}

std::string CSceneError::Message() const {
    if (m_line <= 0)
        return m_reason;
    return "línea " + std::to_string(m_line) + ": " + m_reason;
}

std::optional<CSceneData> ReadSceneFile(std::string_view bytes, CSceneError* error) {
    // An empty file is not an error: it gives the default scene without going through the reader,
    // which would refuse it for lack of a header.
    if (bytes.empty())
        return CSceneData{};
    // Only refusals become an error result; other exceptions, such as a failed allocation, pass on
    // to the caller.
    try {
        return SceneReader(bytes).Read();
    } catch (Refusal& refusal) {
        // The caller may pass null to drop the reason. On success the error is left as it was.
        if (error) {
            error->m_line = refusal.line;
            error->m_reason = std::move(refusal.reason);
        }
        return std::nullopt;
    }
}

// Looks at the first word only and promises nothing about the rest. Stricter than the reader's own
// test: a blank must follow the word, so the word alone, or ended by a line break, does not count.
bool StartsAsSceneFile(std::string_view text) {
    return text.size() > kSceneFileMagic.size() && text.starts_with(kSceneFileMagic) &&
           (text[kSceneFileMagic.size()] == ' ' || text[kSceneFileMagic.size()] == '\t');
}

namespace {

// The carriage return is among the blanks because the title is taken from raw text, whose CR LF
// line ends nobody has removed yet.
std::string_view TrimBlanks(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

} // namespace

std::string SceneFileTitle(std::string_view text) {
    if (!StartsAsSceneFile(text))
        return {};
    // start stays on the newline before the line to be read, so the header line is skipped and a
    // text without a newline has no title.
    std::size_t start = text.find('\n');
    while (start != std::string_view::npos && start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start + 1), text.size());
        std::string_view line = TrimBlanks(text.substr(start + 1, end - start - 1));
        // Moved on before the tests below, since each continue relies on it to reach the next
        // line.
        start = end;
        if (line.empty())
            continue;
        if (line.front() != '#')
            return {}; // the records have begun
        // A line of nothing but # gives npos, which min turns into the line's size, so the result
        // is empty and the search goes on.
        line = TrimBlanks(line.substr(std::min(line.find_first_not_of('#'), line.size())));
        // Only the part before the first colon is the title: "# Dipolo: dos cargas" gives
        // "Dipolo". Without a colon the whole line stays.
        line = TrimBlanks(line.substr(0, line.find(':')));
        if (line.empty())
            continue;
        if (line.size() > kSceneTitleMaxBytes) {
            // Cut at a whole character, then at the last word that fits.
            std::size_t cut = kSceneTitleMaxBytes;
            while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
                --cut;
            // If the piece holds no blank, as with one very long word, the cut at the character
            // boundary stands.
            const std::size_t space = line.substr(0, cut).find_last_of(" \t");
            if (space != std::string_view::npos && space > 0)
                cut = space;
            line = TrimBlanks(line.substr(0, cut));
        }
        return std::string(line);
    }
    return {};
}

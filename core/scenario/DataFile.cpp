/*
 * Reads and writes the scenario-and-results data file through one layout. ScenarioLayout and
 * ResultsLayout are templates that make the same sequence of io calls on either a Writer, which
 * builds Cp1252 lines in memory, or a Reader, which parses the file's lines back into the records;
 * this keeps the two directions in step. Problems on either side are thrown as LayoutFailure and
 * turned into one message by the public functions. Writing builds the whole file before
 * WriteFileAtomically replaces the old one. Reading fills copies of the records and assigns them
 * to the caller's only after the whole layout, and any requested tail, has been read.
 */
#include "core/scenario/DataFile.h"


#include <algorithm>
#include <iterator>
#include <limits>

#include "core/platform/Cp1252.h"
#include "core/platform/FileUtil.h"
#include "core/text/NumberForm.h"
#include "core/platform/Prompt.h"
#include "core/text/TextLines.h"

namespace {

// Title of the boxes that refuse a file with the wrong header or an unknown version.
const QString kReadTitle = QStringLiteral("Read data");
// A counted text stores its line count as an int16_t, so 32767 lines is the most the reader can
// take back.
constexpr int kMaxTextLines = std::numeric_limits<int16_t>::max();

// Thrown inside the reader and the writer; the public functions report it.
struct LayoutFailure {
    QString reason;
};

// For example, 51, "spray lines" and 50 give "51 spray lines; the table holds 0 to 50".
QString CountReason(int count, const char* what, int capacity) {
    return QStringLiteral("%1 %2; the table holds 0 to %3").arg(count).arg(QLatin1String(what)).arg(capacity);
}

// ---------------------------------------------------------------- writing

class Writer {
public:
    // The Writer writes the current layout whole, so every version condition in the layout holds
    // and every optional field is written.
    static bool has(int) { return true; }

    // The length is checked on the converted Cp1252 bytes, since those are what the reader counts
    // per line; each line is ended with CR LF.
    void line(const QString& s) {
        const QByteArray bytes = ToCp1252(s);
        // The reader refuses a longer line: a file it cannot read back is not written.
        if (bytes.size() > kMaxDataFileLine)
            throw LayoutFailure{QStringLiteral("A line of %1 characters; at most %2 can be stored")
                                    .arg(bytes.size()).arg(kMaxDataFileLine)};
        m_bytes += bytes;
        m_bytes += "\r\n";
    }
    void i16(const int16_t& v) { row(v); }
    void num(const float& v) { row(v); }
    // One line: a line break would shift every later line of the file.
    void text(const QString& s) {
        // For example, "a\r\nb" is written as "a  b", keeping the text's length.
        QString one = s;
        one.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        line(one);
    }
    // The reader applies the same FixedText call to what it reads, so a name comes back as it was
    // written.
    void name(const QString& s, int width) { line(FixedText(s, width)); }
    // The count goes first, then the lines one by one; the reader reads back exactly that many
    // whole lines and joins them with CR LF. The do loop writes at least one line and stops once
    // NextLine leaves position at 0.
    void counted(const QString& s) {
        const QString t = WithCrLf(s);
        const int n = CountLines(t);
        if (n > kMaxTextLines) throw LayoutFailure{QStringLiteral("A text of %1 lines; at most %2 can be stored")
                                                       .arg(n).arg(kMaxTextLines)};
        row(n);
        int position = 1;
        do {
            line(NextLine(t, position));
        } while (position != 0);
    }
    // Numbers in number form on one line.
    template <class... T>
    void row(const T&... values) {
        // Each value is formatted by FileNumberText into this stack buffer and appended. Promoted
        // turns an int16_t into an int and keeps a float, so only those two types reach the
        // formatter.
        char buf[kMaxFileNumberText];
        ((m_bytes.append(buf, FileNumberText(Promoted(values), buf))), ...);
        m_bytes += "\r\n";
    }
    // The count is refused before it is written, against the same 0..capacity range that
    // Reader::count accepts, so no file is written that the reader would refuse.
    void count(const int16_t& n, int capacity, const char* what) {
        if (n < 0 || n > capacity) throw LayoutFailure{CountReason(n, what, capacity)};
        i16(n);
    }
    // Values of older versions are never written; only the Reader skips them.
    void drop(int) {}
    // Both arrays must hold Count entries before they are indexed. With yFirst, each point is
    // written as Y then X, and the reader, given the same flag, puts the pair back in place.
    void curve(const ResultCurve& c, bool yFirst) {
        if (c.X.size() < c.Count || c.Y.size() < c.Count)
            throw LayoutFailure{QStringLiteral("A result curve of %1 points holds only %2 values")
                                    .arg(c.Count).arg(std::min(c.X.size(), c.Y.size()))};
        count(c.Count, kMaxCurvePoints, "points in a result curve");
        for (int i = 0; i < c.Count; ++i) yFirst ? row(c.Y[i], c.X[i]) : row(c.X[i], c.Y[i]);
    }

    const QByteArray& bytes() const { return m_bytes; }

private:
    // The overloads pick int for int16_t values and float for float values.
    static int Promoted(int v) { return v; }
    static float Promoted(float v) { return v; }
    QByteArray m_bytes;
};

// ---------------------------------------------------------------- reading

// Free-format input over the file's lines: numbers are tokens separated by
// blanks, a comma or line ends; texts are whole lines. A number that ends
// its line takes the line end with it, so a text read next is the line
// after it, as the files are written. A line ends at CR LF, at a lone CR
// or at a lone LF, so files whose line ends another system changed read as
// well. The file is read into memory once and split there.
class Reader {
public:
    // Set by ReadDataFile once the version has been read; until then, has is true only for 0.
    int version = 0;
    bool has(int v) const { return version >= v; }

    // False with the reason when the file cannot be opened (or is not a
    // regular file); a failure while reading it throws.
    bool open(const QString& path, QString& error, Links links) {
        // A failure while reading throws, so it is reported as a read error; any other result that
        // is not Ok returns false, and the caller reports it as an open failure.
        const FileRead r = ReadRegularFile(path, m_data, &error, kMaxDataFileBytes, links);
        if (r == FileRead::ReadFailed) throw LayoutFailure{error};
        return r == FileRead::Ok;
    }

    // The first value, read as a string: leading blanks skipped, ended by a
    // comma or the line end, or held in double quotes.
    QString firstValue() {
        // Used only for the header. A quoted value runs to the next quote, or to the line end when
        // no quote closes it, and the closing quote is stepped over. An unquoted value runs to a
        // comma or the line end, with trailing blanks dropped. For example, the line  "ABC", 8
        // gives ABC and leaves the reader at 8, so the version can follow on the same line.
        if (!m_pending && !nextLine()) throw endOfFile();
        skipBlanks();
        QString value;
        if (m_col < m_lineLength && at(m_col) == '"') {
            qsizetype close = m_col + 1;
            while (close < m_lineLength && at(close) != '"') ++close;
            value = FromCp1252(m_line + m_col + 1, static_cast<int>(close - m_col - 1));
            m_col = close < m_lineLength ? close + 1 : close;
        } else {
            qsizetype end = m_col;
            while (end < m_lineLength && at(end) != ',') ++end;
            qsizetype last = end;
            while (last > m_col && isBlank(at(last - 1))) --last;
            value = FromCp1252(m_line + m_col, static_cast<int>(last - m_col));
            m_col = end;
        }
        afterToken();
        return value;
    }

    // Each number reads the next token and throws, with the line number, when the token is not a
    // number or is out of range for the type.
    void i16(int16_t& v) {
        const Token t = token();
        check(ParseFileInteger(t.view(), v), t);
    }
    void num(float& v) {
        const Token t = token();
        check(ParseFileFloat(t.view(), v), t);
    }
    void text(QString& s) { s = wholeLine(); }
    void name(QString& s, int width) { s = FixedText(wholeLine(), width); }
    // A count of 0 or less reads no lines and gives an empty text; the lines are joined with CR
    // LF, with none after the last.
    void counted(QString& s) {
        int16_t n = 0;
        i16(n);
        QStringList lines;
        for (int i = 0; i < n; ++i) lines << wholeLine();
        s = lines.join(QStringLiteral("\r\n"));
    }
    // The comma fold reads the values left to right, the order in which Writer::row wrote them.
    template <class... T>
    void row(T&... values) {
        (value(values), ...);
    }
    void count(int16_t& n, int capacity, const char* what) {
        int16_t v = 0;
        i16(v);
        if (v < 0 || v > capacity) throw LayoutFailure{where() + CountReason(v, what, capacity)};
        n = v;
    }
    // Each skipped value is still parsed, so a value that is not a number still fails the read.
    void drop(int values) {
        float ignored = 0;
        for (int i = 0; i < values; ++i) num(ignored);
    }
    // Redim sizes the curve for n points before they are filled by index.
    void curve(ResultCurve& c, bool yFirst) {
        int16_t n = 0;
        count(n, kMaxCurvePoints, "points in a result curve");
        c.Redim(n);
        for (int i = 0; i < n; ++i) yFirst ? row(c.Y[i], c.X[i]) : row(c.X[i], c.Y[i]);
    }

private:
    // A number token, widened in place for the number parsers; no token of
    // a number comes near the buffer's length.
    struct Token {
        // A token of up to 64 bytes is widened byte by byte into chars, each byte becoming the
        // code of the same value; a longer token goes through FromCp1252 into text.
        char16_t chars[64];
        qsizetype length = 0;
        QString text;  // a longer token
        // text stays null unless the token was too long for chars, and this is how view picks its
        // source.
        QStringView view() const { return text.isNull() ? QStringView(chars, length) : QStringView(text); }
    };

    void value(int16_t& v) { i16(v); }
    void value(float& v) { num(v); }

    static LayoutFailure endOfFile() { return {QStringLiteral("Input past end of file")}; }
    QString where() const { return QStringLiteral("Line %1: ").arg(m_lineNumber); }

    void check(NumberRead r, const Token& token) const {
        if (r == NumberRead::NotANumber)
            throw LayoutFailure{where() + QStringLiteral("\"%1\" is not a number").arg(token.view())};
        if (r == NumberRead::OutOfRange)
            throw LayoutFailure{where() + QStringLiteral("%1 is out of range").arg(token.view())};
    }

    char at(qsizetype i) const { return m_line[i]; }

    // Finds the next CR or LF, counts the line, and steps over a CR LF pair as one end, or over a
    // lone CR or LF. For example, the bytes a CR LF LF b give the lines "a", "" and "b", while a
    // file that ends with a line end gives no extra empty line.
    bool nextLine() {
        if (m_pos >= m_data.size()) return false;
        const char* data = m_data.constData();
        const qsizetype size = m_data.size();
        qsizetype end = m_pos;
        while (end < size && data[end] != '\r' && data[end] != '\n') ++end;
        ++m_lineNumber;
        // m_lineNumber has already been counted, so the message names the over-long line.
        if (end - m_pos > kMaxDataFileLine) throw LayoutFailure{where() + QStringLiteral("the line is too long")};
        m_line = data + m_pos;
        m_lineLength = end - m_pos;
        // False only for a last line without a line end; rest reports this as lastLineEnded.
        m_lineEnded = end < size;
        m_pos = end;
        if (m_pos < size) m_pos += data[m_pos] == '\r' && m_pos + 1 < size && data[m_pos + 1] == '\n' ? 2 : 1;
        m_col = 0;
        // Set even for an empty line: token then clears it and moves on, while wholeLine returns
        // the empty line as a text.
        m_pending = true;
        return true;
    }

    static bool isBlank(char c) { return c == ' ' || c == '\t'; }
    void skipBlanks() {
        while (m_col < m_lineLength && isBlank(at(m_col))) ++m_col;
    }
    // After a value: blanks, then at most one comma, then blanks; a line
    // with nothing left is done.
    void afterToken() {
        skipBlanks();
        if (m_col < m_lineLength && at(m_col) == ',') {
            ++m_col;
            skipBlanks();
        }
        if (m_col >= m_lineLength) m_pending = false;
    }

    // The next number token; blank lines are line ends like any other.
    Token token() {
        // Blank or empty lines are skipped only here, when a number is wanted. A token ends at a
        // blank, a tab or a comma, so the line " 12,3.5" gives "12" and then "3.5", and afterToken
        // clears m_pending after the last one.
        for (;;) {
            if (!m_pending && !nextLine()) throw endOfFile();
            skipBlanks();
            if (m_col < m_lineLength) break;
            m_pending = false;
        }
        const qsizetype start = m_col;
        while (m_col < m_lineLength && !isBlank(at(m_col)) && at(m_col) != ',') ++m_col;
        Token t;
        const qsizetype length = m_col - start;
        // The token is copied without its separators; the comma, if any, is consumed by
        // afterToken.
        if (length <= qsizetype(std::size(t.chars))) {
            for (qsizetype i = 0; i < length; ++i) t.chars[i] = static_cast<unsigned char>(m_line[start + i]);
            t.length = length;
        } else {
            t.text = FromCp1252(m_line + start, static_cast<int>(length));
        }
        afterToken();
        return t;
    }

    // The rest of the current line when a value left some of it, else the
    // next line, leading and trailing blanks kept.
    QString wholeLine() {
        // Once wholeLine has run, the line is used up whatever it held, so the next read starts on
        // the following line.
        if (!m_pending && !nextLine()) throw endOfFile();
        m_pending = false;
        return FromCp1252(m_line + m_col, static_cast<int>(m_lineLength - m_col));
    }

public:
    // Every line after the layout, up to the end of the file.
    DataFileTail rest() {
        // Takes the unread part of the current line, if any, then every later line. lastLineEnded
        // is true when there are no lines or the last line had its line end; RevertToLastRun
        // refuses a run-file entry on a last line without one as cut short.
        DataFileTail tail;
        if (m_pending) tail.lines << wholeLine();
        while (nextLine()) tail.lines << wholeLine();
        tail.lastLineEnded = tail.lines.isEmpty() || m_lineEnded;
        return tail;
    }

private:

    // The whole file, read once by open; m_line points into it, so it must stay unchanged while
    // lines are read.
    QByteArray m_data;
    qsizetype m_pos = 0;          // start of the next line
    const char* m_line = nullptr; // the current line, without its line end
    qsizetype m_lineLength = 0;
    // The read position within the current line, from 0 to m_lineLength.
    qsizetype m_col = 0;
    bool m_pending = false;  // the current line holds unread characters
    bool m_lineEnded = false;  // the current line has its line end
    // The 1-based number of the current line, used in the messages of failed reads.
    int m_lineNumber = 0;
};

// ---------------------------------------------------------------- layout

// The lines after the header, in file order. IO is the Writer (version 8,
// records read only) or the Reader (the file's version, records filled).
template <class IO, class Count, class Row>
void Table(IO& io, Count& n, int capacity, const char* what, Row row) {
    // The count is written or read and checked first, then row runs once for each index below it,
    // so no row indexes past capacity.
    io.count(n, capacity, what);
    for (int i = 0; i < n; ++i) row(i);
}

// Every field goes through io in file order, and a field added in version v sits behind io.has(v),
// so a file of an older version leaves that field as the record held it before the layout ran. U
// is a const UserData for the Writer and a UserData for the Reader.
template <class IO, class U>
void ScenarioLayout(IO& io, U& ud) {
    io.i16(ud.Tier);
    io.i16(ud.ApplicationMethod);
    io.i16(ud.ApplicationType);
    io.i16(ud.FullMode);
    io.text(ud.Title);
    io.counted(ud.Notes);
    io.i16(ud.EngineSetting1);
    io.i16(ud.EngineSetting2);
    if (io.has(5)) {
        io.i16(ud.GroundNozzleType);
        io.num(ud.BoomPressure);
    }
    io.i16(ud.EngineSetting3);
    io.i16(ud.EngineSetting4);
    io.i16(ud.EngineSetting5);

    // No count of these records is stored: the writer and the reader both take as many as the
    // array holds.
    for (auto& d : ud.DSD) {
        io.i16(d.Source);
        io.i16(d.Category);
        io.name(d.Name, kNameWidth);
        io.i16(d.NameLength);
        Table(io, d.NumDrop, kMaxDropClasses, "drop size classes", [&](int i) { io.row(d.Diam[i], d.Frac[i]); });
        io.i16(d.Reserved);
    }

    for (auto& v : ud.VoskModel) {
        io.i16(v.MessageLevel);
        io.i16(v.NozzleIndex);
        io.name(v.NozzleName, kNameWidth);
        io.i16(v.NameLength);
        io.num(v.Orifice);
        io.num(v.AirSpeed);
        io.num(v.NozzleAngle);
        io.num(v.Pressure);
        io.i16(v.SprayType);
        if (io.has(5)) io.i16(v.ConvertPMS);
    }

    // Rotary atomizer records exist only from version 4; older files leave them as they were.
    if (io.has(4)) {
        for (auto& r : ud.RotaryAtomizer) {
            io.i16(r.Reserved);
            io.i16(r.SprayMaterialIndex);
            if (io.has(5)) io.i16(r.AtomizerIndex);
            io.num(r.AirSpeed);
            io.num(r.BladeAngle);
            if (io.has(5)) io.num(r.BladeRPM);
            io.num(r.Flowrate);
            io.i16(r.DropDistributionType);
        }
    }

    for (auto& q : ud.QuarFellModel) {
        io.i16(q.NozzleCode1);
        io.i16(q.NozzleCode2);
        io.name(q.NozzleName, kNameWidth);
        io.i16(q.NozzleNameLength);
        io.num(q.NozzleValue1);
        io.num(q.NozzleValue2);
        io.num(q.NozzleValue3);
        io.num(q.NozzleValue4);
        io.i16(q.NozzleCode3);
        io.name(q.MaterialName, kNameWidth);
        io.i16(q.MaterialNameLength);
        io.num(q.MaterialValue1);
        io.num(q.MaterialValue2);
        io.num(q.MaterialValue3);
        io.num(q.MaterialValue4);
        io.num(q.MaterialValue5);
        io.num(q.MaterialValue6);
        io.num(q.MaterialValue7);
        io.i16(q.MaterialCode1);
        io.num(q.MaterialValue8);
        io.i16(q.MaterialCode2);
    }

    auto& m = ud.SprayMaterial;
    io.i16(m.Reserved);
    io.i16(m.Evaporates);
    io.name(m.Name, kNameWidth);
    io.i16(m.NameLength);
    if (io.has(6)) io.i16(m.InputSelect);
    io.num(m.NonvolFrac);
    io.num(m.ActiveFrac);
    if (io.has(6)) {
        io.num(m.TankActiveFrac);
        io.num(m.TankAdditiveFrac);
        io.num(m.ActiveNVFrac);
        io.num(m.AdditiveNVFrac);
    }
    io.num(m.SprayVolumeRate);
    if (io.has(6)) io.i16(m.RateUnits);
    io.num(m.SGCarrier);
    io.num(m.SGNonvol);
    io.num(m.EvapRate);

    auto& a = ud.Aircraft;
    io.i16(a.Source);
    io.i16(a.Reserved);
    io.name(a.Name, kNameWidth);
    io.i16(a.NameLength);
    io.i16(a.Type);
    io.num(a.SemiSpan);
    io.num(a.TypSpeed);
    io.num(a.BiplSep);
    io.num(a.Weight);
    io.num(a.PlanArea);
    io.num(a.PropRPM);
    io.num(a.PropRad);
    io.num(a.PropEff);
    io.num(a.EngVert);
    io.num(a.EngFwd);
    // From version 1, the engine count and two offsets stand on lines of their own, whatever the
    // count. Version 0 stored a count and then that many offsets, at most as many as EngHoriz
    // holds.
    if (io.has(1)) {
        io.i16(a.NumEng);
        io.num(a.EngHoriz[0]);
        io.num(a.EngHoriz[1]);
    } else {
        // Version 0: one offset line per engine.
        Table(io, a.NumEng, static_cast<int>(a.EngHoriz.size()), "engine offsets",
              [&](int i) { io.num(a.EngHoriz[i]); });
    }
    io.num(a.WingVert);
    io.num(a.BoomVert);
    io.num(a.BoomFwd);
    io.num(a.DragCoeff);

    auto& n = ud.Nozzles;
    io.i16(n.Source);
    io.i16(n.Reserved1);
    io.name(n.Name, kNameWidth);
    io.i16(n.NameLength);
    Table(io, n.NumNozzles, kMaxNozzles, "nozzles",
          [&](int i) { io.row(n.NozzleType[i], n.Hor[i], n.Ver[i], n.Fwd[i]); });
    io.num(n.Reserved2);
    io.num(n.BoomLength);

    auto& s = ud.DrySpreader;
    io.i16(s.SpreaderType);
    io.num(s.Sphericity);
    io.num(s.ExitWidth);
    io.num(s.ExitAngle);
    io.num(s.ExitSpeed);
    io.num(s.DiscRadius);
    io.num(s.DiscRPM);
    io.num(s.SwingDistance);

    auto& w = ud.Meteorology;
    // The wind table exists only from version 7.
    if (io.has(7)) {
        io.i16(w.WindType);
        Table(io, w.NumWinds, kMaxWinds, "wind heights", [&](int i) { io.row(w.TableHeight[i], w.TableSpeed[i]); });
    }
    io.num(w.WindSpeed);
    io.num(w.WindDir);
    io.num(w.WindHeight);
    io.num(w.Temperature);
    io.num(w.Humidity);
    io.num(w.Pressure);
    io.num(w.VortexDecayIGE);
    if (io.has(2)) io.num(w.VortexDecayOGE);
    io.num(w.SurfaceRoughness);
    io.i16(w.Stability);

    auto& c = ud.Canopy;
    io.i16(c.Type);
    io.name(c.Name, kCanopyNameWidth);
    io.i16(c.NameLength);
    io.num(c.ElementSize);
    if (io.has(4)) io.i16(c.ElementType);
    io.num(c.StandDensity);
    Table(io, c.NumStories, kMaxStories, "canopy stories",
          [&](int i) { io.row(c.StoryHeight[i], c.StoryDiam[i], c.StoryProb[i]); });
    io.i16(c.LAISource);
    io.num(c.LAIHeight);
    io.num(c.LAI);
    io.num(c.B);
    io.num(c.C);
    if (io.has(5)) io.i16(c.DataQuality);
    Table(io, c.NumLAI, kMaxLAIRows, "envelope points", [&](int i) { io.row(c.LAIEnvHeight[i], c.LAIEnvCum[i]); });
    io.num(c.Temperature);
    io.num(c.Humidity);
    io.num(c.CanopyRoughness);
    io.num(c.CanopyDisplacement);
    io.num(c.CanopyHeight);

    io.num(ud.Terrain.GroundRef);
    io.num(ud.Terrain.Upslope);
    io.num(ud.Terrain.Sideslope);

    // Values older versions keep after the terrain, no longer used.
    if (!io.has(3)) io.drop(3);
    else if (!io.has(4)) io.drop(4);

    auto& k = ud.Control;
    io.num(k.ReleaseHeight);
    // Before version 2, only the spray line count is kept, with no repetitions and no
    // OptimizeReps; the Reps entries then keep their earlier values.
    if (io.has(2)) {
        Table(io, k.SprayLines, kMaxSprayLines, "spray lines", [&](int i) { io.i16(k.Reps[i]); });
        io.i16(k.OptimizeReps);
    } else {
        io.count(k.SprayLines, kMaxSprayLines, "spray lines");
    }
    io.i16(k.SwathWidthType);
    io.num(k.SwathWidth);
    io.i16(k.SwathDispType);
    io.num(k.SwathDisp);
    if (io.has(5)) io.i16(k.SwathOffset);
    io.num(k.FluxPlane);
    // Before version 7, two values stood where Reserved1 now is; the reader skips them.
    if (io.has(7)) io.num(k.Reserved1);
    else io.drop(2);
    io.num(k.MaxComputeTime);
    io.num(k.MaxDownwindDist);
    io.i16(k.HalfBoom);
    if (io.has(2)) io.i16(k.SaveTraj);
    // ControlData.Reserved2 is not stored.
}

// Results exist only in files of version 8 and later, so an older file leaves the results as
// InitResults made them. A Valid of 0 ends the results, so curves are stored only for a valid run.
template <class IO, class R>
void ResultsLayout(IO& io, R& rd) {
    if (!io.has(8)) return;
    io.i16(rd.Valid);
    if (rd.Valid == 0) return;
    io.num(rd.ModelVersion);
    io.text(rd.RunDate);
    io.text(rd.RunTime);
    io.i16(rd.MessageLevel);
    io.counted(rd.CalcLog);
    io.curve(rd.Deposition, false);
    io.num(rd.Spare1);
    io.curve(rd.NumberDeposition, false);
    // TransportAloft, SwathCOV and HourAverageConcentration are stored Y before X; the reader
    // passes the same flags, so the pairs come back in place.
    io.curve(rd.TransportAloft, true);
    io.curve(rd.PondIntegratedDeposition, false);
    io.num(rd.Spare2);
    io.curve(rd.SwathCOV, true);
    io.curve(rd.HourAverageConcentration, true);
    // The nine summary numbers, in this fixed order on both sides.
    for (auto* f : {&rd.RangeFlag, &rd.COV, &rd.MeanDep, &rd.EffSwathWidth, &rd.AirborneDrift, &rd.EvapFrac,
                    &rd.AppEff, &rd.DownwindDep, &rd.CanDep})
        io.num(*f);
    for (auto* curve : {&rd.StreamDeposition, &rd.FractionAloft, &rd.MeanDeposition, &rd.StreamDepositionAux,
                        &rd.SprayBlockDeposition, &rd.CanopyDeposition, &rd.TimeAccountancyAloft,
                        &rd.TimeAccountancyVapor, &rd.TimeAccountancyCanopy, &rd.TimeAccountancyGround,
                        &rd.DistanceAccountancyAloft, &rd.DistanceAccountancyVapor, &rd.DistanceAccountancyCanopy,
                        &rd.DistanceAccountancyGround, &rd.HeightAccountancyAloft, &rd.HeightAccountancyVapor,
                        &rd.HeightAccountancyCanopy, &rd.SprayBlockDSD, &rd.DownwindDSD, &rd.AloftDSD,
                        &rd.CanopyDSD, &rd.PointDSD, &rd.AreaCoverage, &rd.ApplicationLayout})
        io.curve(*curve, false);
}

// A critical box with the default title, and the text in *error when one is given.
void Report(const QString& text, bool show, QString* error) {
    if (error) *error = text;
    if (show) MsgBox(text, MsgButtons::OK, MsgIcon::Critical);
}

// An exclamation box titled "Read data", for a file that is not a data file or is of an unknown
// version.
void Refuse(const QString& text, bool show, QString* error) {
    if (error) *error = text;
    if (show) MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation, kReadTitle);
}

}  // namespace

// Removes the path with the CR after it, the way the error texts here begin, then turns any
// remaining line breaks into blanks. For example, "Error writing file: /a/b.rvt\rDisk full"
// becomes "Error writing file: Disk full".
QString WithoutPath(const QString& error, const QString& path) {
    QString line = error;
    line.replace(path + QLatin1Char('\r'), QString());
    return line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

bool WriteDataFile(const QString& path, const UserData& userData, const ResultData& results, bool showErrors,
                   QString* error, const QStringList& tail, Links links) {
    // Lays out the header and version, the scenario, the results, then each tail line as one text
    // line; any LayoutFailure ends the write before the file on disk is touched.
    const QString writeError = QStringLiteral("Error writing file: ") + path + QLatin1Char('\r');
    Writer out;
    try {
        out.line(DataFileHeader());
        out.i16(kDataFileVersion);
        // The file keeps the user's material, not the values a regression
        // run put in its place: those go with its results only.
        if (&userData == &UD && SavedMaterialReplaced) {
            // Only the global UD is checked here; a scenario passed by reference from elsewhere is
            // written as it stands.
            const UserData own = UsersScenario();
            ScenarioLayout(out, own);
        } else {
            ScenarioLayout(out, userData);
        }
        ResultsLayout(out, results);
        // Each tail line goes through text, so a line break inside it becomes a blank and cannot
        // add a line.
        for (const QString& line : tail) out.text(line);
    } catch (const LayoutFailure& f) {
        Report(writeError + f.reason, showErrors, error);
        return false;
    }

    // The old file is replaced only by a complete new one.
    QString reason;
    // An open failure and a write failure get different first lines; both leave the old file in
    // place.
    switch (WriteFileAtomically(path, out.bytes(), &reason, links)) {
    case FileWrite::Ok: return true;
    case FileWrite::OpenFailed:
        Report(QStringLiteral("Error opening file: ") + path + QLatin1Char('\r') + reason, showErrors, error);
        return false;
    case FileWrite::WriteFailed: break;
    }
    Report(writeError + reason, showErrors, error);
    return false;
}

// With All, every box is shown; with None, no box is shown; any other value shows only the
// refusals of a wrong header or an unknown version. *error receives the message in every case.
bool ReadDataFile(const QString& path, UserData& userData, ResultData& results, ReadBoxes boxes, QString* error,
                  DataFileTail* tail, Links links) {
    const bool showErrors = boxes == ReadBoxes::All;
    const bool showRefusals = boxes != ReadBoxes::None;
    Reader in;
    try {
        QString openError;
        if (!in.open(path, openError, links)) {
            Report(QStringLiteral("Error opening file: ") + path + QLatin1Char('\r') + openError, showErrors, error);
            return false;
        }
        // The header is compared as firstValue reads it, so a quoted header or trailing blanks
        // before a comma still match.
        if (in.firstValue() != DataFileHeader()) {
            Refuse(QStringLiteral("Not an TOLMEX input file."), showRefusals, error);
            return false;
        }
        int16_t version = 0;
        in.i16(version);
        // A negative version, or one newer than this program writes, is refused before any field
        // is read.
        if (version < 0 || version > kDataFileVersion) {
            Refuse(QStringLiteral("Unknown file format"), showRefusals, error);
            return false;
        }
        in.version = version;

        // Fields InitUserData leaves alone and the file does not hold (the
        // canopy rows beyond their counts) carry over from the record.
        UserData ud = userData;
        // InitUserData runs on the copy, so the caller's record is untouched when reading fails.
        InitUserData(ud, showErrors ? Boxes::Shown : Boxes::Quiet);
        // Taken after InitUserData and before the file's values, so SavedMaterialValues becomes
        // these defaults, not the values the file holds.
        const SavedMaterial savedDefaults{ud.SprayMaterial.ActiveFrac, ud.SprayMaterial.SprayVolumeRate,
                                          ud.SprayMaterial.SGNonvol};
        ResultData rd;
        InitResults(rd);
        ScenarioLayout(in, ud);
        ResultsLayout(in, rd);
        DataFileTail rest;
        // The tail is read only when asked for; otherwise anything after the layout is left
        // unread.
        if (tail) rest = in.rest();

        // The records are replaced only here, after the whole read has succeeded. ResultsReplaced
        // and the saved-material state are updated only for the global RD and UD.
        userData = std::move(ud);
        results = std::move(rd);
        if (&results == &RD) ResultsReplaced();
        if (&userData == &UD) {
            SavedMaterialValues = savedDefaults;
            SavedMaterialReplaced = false;
        }
        if (tail) *tail = std::move(rest);
        return true;
    } catch (const LayoutFailure& f) {
        Report(QStringLiteral("Error reading file: ") + path + QLatin1Char('\r') + f.reason, showErrors, error);
        return false;
    }
}

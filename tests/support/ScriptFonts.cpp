/*
 * Runs a test again in a child process under the tests' own fontconfig list, and builds a small
 * font by cutting DejaVu Sans down with HarfBuzz and writing its character map and naming table by
 * hand. The child is started with FONTCONFIG_FILE set, and that same variable makes
 * underScriptFonts() answer true there, so the rerun starts no further one. A missing font is
 * reported as a test failure, and the caller then gets false or empty bytes.
 */
#include "ScriptFonts.h"

#include "RunProgram.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <hb-subset.h>
#include <memory>

namespace testing_support {

namespace {

const QString Config = QStringLiteral(SELVAGE_SOURCE_DIR "/tests/support/script-fonts.conf");
// How long the rerun test may take before runProgram kills it: five minutes.
constexpr int RunMs = 300000;

// Font tables store numbers high byte first, whatever the machine: 0x0409 is appended as 04 09.
void append16(QByteArray& b, quint16 v)
{
    char bytes[2];
    qToBigEndian(v, bytes);
    b.append(bytes, 2);
}

// The release function is part of the type, so one template serves blobs, faces and subset inputs,
// and frees them on the early returns too.
template <typename T, void (*Free)(T*)>
struct HbFree {
    void operator()(T* p) const { Free(p); }
};
template <typename T, void (*Free)(T*)>
using Hb = std::unique_ptr<T, HbFree<T, Free>>;

// A character map (format 4, Windows Unicode) that gives each of `chars` glyph 1.
QByteArray characterMap(QList<char32_t> chars)
{
    std::sort(chars.begin(), chars.end());
    // One segment for a character and a closing one for 0xFFFF, which the format demands. Codes
    // have 16 bits here, so a letter must lie below U+FFFF. 'A' and U+0E01 make 3 segments and a
    // table of 40 bytes.
    const quint16 segments = quint16(chars.size() + 1);
    QByteArray table;
    for (const quint16 v : {quint16(4), quint16(0), quint16(0), quint16(2 * segments), quint16(0), quint16(0), quint16(0)})
        append16(table, v);
    for (const char32_t c : chars)
        append16(table, quint16(c)); // ends
    append16(table, 0xFFFF);
    append16(table, 0); // reserved
    for (const char32_t c : chars)
        append16(table, quint16(c)); // starts
    append16(table, 0xFFFF);
    // The glyph is the code plus the delta in 16 bits: for 'A' (65) the delta 1 - 65 is stored as
    // 65472, and 65 + 65472 wraps to 1. The closing segment's delta of 1 takes 0xFFFF to glyph 0,
    // the missing glyph.
    for (const char32_t c : chars)
        append16(table, quint16(1 - c)); // deltas, modulo 65536
    append16(table, 1);
    for (int i = 0; i < segments; ++i)
        append16(table, 0); // range offsets
    // The length, the header's second field, was written as 0 and is known only now.
    qToBigEndian(quint16(table.size()), table.data() + 2);
    QByteArray cmap;
    // One subtable, for platform 3 and encoding 1; its 32-bit offset is written as the halves 0
    // and 12, the size of this header.
    for (const quint16 v : {quint16(0), quint16(1), quint16(3), quint16(1), quint16(0), quint16(12)})
        append16(cmap, v);
    return cmap + table;
}

// A naming table of the family and its full and PostScript names (Windows, UTF-16).
QByteArray naming(const QString& family)
{
    // A PostScript name may not contain spaces.
    const QString postScript = QString(family).remove(u' ');
    const QList<std::pair<quint16, QString>> names{{1, family}, {2, QStringLiteral("Regular")}, {4, family}, {6, postScript}};
    QByteArray strings;
    QByteArray records;
    // The ids must rise from record to record. Lengths and offsets are in bytes, offsets from the
    // start of the strings: for the family "Old Thai" the first text is 16 bytes at 0 and
    // "Regular" 14 bytes at 16.
    for (const auto& [id, text] : names) {
        const qsizetype at = strings.size();
        for (const QChar c : text)
            append16(strings, c.unicode());
        for (const quint16 v : {quint16(3), quint16(1), quint16(0x409), id, quint16(strings.size() - at), quint16(at)})
            append16(records, v);
    }
    QByteArray table;
    append16(table, 0);
    append16(table, quint16(names.size()));
    // Where the strings begin: 6 bytes of header and four records of 12 give 54.
    append16(table, quint16(6 + records.size()));
    return table + records + strings;
}

} // namespace

QByteArray fontWithoutShaping(char32_t letter, const QString& family)
{
    const Hb<hb_blob_t, hb_blob_destroy> blob(hb_blob_create_from_file_or_fail("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (!blob) {
        ADD_FAILURE() << "DejaVu Sans is missing: install the Debian package fonts-dejavu-core (tools/install-deps.sh)";
        return {};
    }
    const Hb<hb_face_t, hb_face_destroy> face(hb_face_create(blob.get(), 0));
    const Hb<hb_subset_input_t, hb_subset_input_destroy> input(hb_subset_input_create_or_fail());
    // The subset numbers its glyphs anew: the missing glyph stays 0 and 'A' becomes 1, the glyph
    // characterMap() points to.
    hb_set_add(hb_subset_input_unicode_set(input.get()), 'A');
    for (const hb_tag_t tag : {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'), HB_TAG('k', 'e', 'r', 'n')})
        hb_set_add(hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG), tag);
    const Hb<hb_face_t, hb_face_destroy> subset(hb_subset_or_fail(face.get(), input.get()));
    if (!subset) {
        ADD_FAILURE() << "HarfBuzz could not reduce DejaVu Sans";
        return {};
    }
    // Read again as a program, which lists its tables.
    const Hb<hb_blob_t, hb_blob_destroy> subsetProgram(hb_face_reference_blob(subset.get()));
    const Hb<hb_face_t, hb_face_destroy> reduced(hb_face_create(subsetProgram.get(), 0));
    const Hb<hb_face_t, hb_face_destroy> built(hb_face_builder_create());
    std::array<hb_tag_t, 32> tags;
    // Goes in as the room in `tags` and comes back as the number of tags written.
    unsigned count = unsigned(tags.size());
    hb_face_get_table_tags(reduced.get(), 0, &count, tags.data());
    for (unsigned i = 0; i < count; ++i) {
        QByteArray own;
        if (tags[i] == HB_TAG('c', 'm', 'a', 'p'))
            own = characterMap({U'A', letter});
        else if (tags[i] == HB_TAG('n', 'a', 'm', 'e'))
            own = naming(family);
        // Tables without bytes of their own are taken over as they are. The others are duplicated,
        // because `own` ends with this turn of the loop while the builder needs the bytes until
        // the program is assembled.
        const Hb<hb_blob_t, hb_blob_destroy> table(
            own.isEmpty() ? hb_face_reference_table(reduced.get(), tags[i])
                          : hb_blob_create(own.constData(), unsigned(own.size()), HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr));
        hb_face_builder_add_table(built.get(), tags[i], table.get());
    }
    const Hb<hb_blob_t, hb_blob_destroy> program(hb_face_reference_blob(built.get()));
    unsigned length = 0;
    const char* data = hb_blob_get_data(program.get(), &length);
    return QByteArray(data, qsizetype(length));
}

bool underScriptFonts()
{
    if (qEnvironmentVariable("FONTCONFIG_FILE") == Config)
        return true;
    const struct {
        const char* file;
        const char* package;
    } fonts[] = {{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core"},
                 {"/usr/share/fonts/truetype/tlwg/Garuda.ttf", "fonts-tlwg-garuda-ttf"},
                 {"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", "fonts-noto-color-emoji"}};
    bool installed = true;
    for (const auto& f : fonts)
        if (!QFileInfo::exists(QString::fromLatin1(f.file))) {
            ADD_FAILURE() << f.file << " is missing: install the Debian package " << f.package << " (tools/install-deps.sh)";
            installed = false;
        }
    if (!installed)
        return false;
    // There is a current test only while one runs, so this must be called from a test's body.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()));
    // `env` sets the variable for the child alone. Merged channels keep the child's errors in
    // place among its output for the message below.
    const ProgramRun run = runProgram(QStringLiteral("env"),
                                      {QStringLiteral("FONTCONFIG_FILE=") + Config, QCoreApplication::applicationFilePath(), filter},
                                      RunMs, Channels::Merged);
    // A child ended by a signal fails here as well as one with failed expectations. The check is
    // not fatal, so the caller still gets false and skips its body.
    EXPECT_TRUE(run.ran() && run.exitCode == 0 && run.endSignal == 0)
        << "under the tests' own fonts (" << Config.toStdString() << "): " << run.failure.toStdString() << " exit " << run.exitCode
        << " signal " << run.endSignal << "\n"
        << run.output.toStdString();
    return false;
}

} // namespace testing_support

/*
 * Checks the built-in table of packed files against the source asset directory: every file on disk
 * must be in the table and unpack to the same bytes, and the table may hold nothing else. Further
 * tests check path order and form, exact-match lookup, the host's own style sheet and icon, and
 * that a table built from damaged entries reports them absent instead of returning wrong bytes.
 */
#include "host/asset_table.h"
#include "host/host_config.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <set>

using orv::host::AssetTable;
using orv::host::PackedAsset;

class AssetTableTest : public QObject {
    Q_OBJECT

  private slots:
    void everyPackedFileDecompressesToItsSourceBytes();
    void entriesAreSortedUniqueAndRooted();
    void unknownPathsAreAbsent();
    void theHostsOwnEntriesArePresent();
    void damagedEntriesAreAbsentNotCorrupt();
};

void AssetTableTest::everyPackedFileDecompressesToItsSourceBytes() {
    const QDir root(QStringLiteral(ORV_ASSET_DIR));
    std::set<std::string> sources;
    // Hidden files are included and subdirectories walked, so the table must also cover dot-files
    // and nested paths.
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // Table keys are the path relative to the asset root with a leading slash, so
        // style/app.qss on disk becomes /style/app.qss.
        const std::string path = "/" + root.relativeFilePath(file).toStdString();
        sources.insert(path);
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        const std::optional<std::string> packed = AssetTable::builtIn().lookup(path);
        QVERIFY2(packed.has_value(), path.c_str());
        QCOMPARE(QByteArray::fromStdString(*packed), bytes);
    }
    // Without this, an empty or wrong asset directory would pass both the loop and the set
    // comparison.
    QVERIFY(!sources.empty());
    const std::vector<std::string_view> paths = AssetTable::builtIn().paths();
    const std::set<std::string> table(paths.begin(), paths.end());
    // Set equality fails both on a file missing from the table and on a table entry with no source
    // file.
    QCOMPARE(table, sources);
}

void AssetTableTest::entriesAreSortedUniqueAndRooted() {
    const std::vector<std::string_view> paths = AssetTable::builtIn().paths();
    QVERIFY(std::is_sorted(paths.begin(), paths.end()));
    // In a sorted list, no two equal neighbours means every path appears once.
    QVERIFY(std::adjacent_find(paths.begin(), paths.end()) == paths.end());
    for (std::string_view p : paths)
        QVERIFY(p.starts_with('/'));
    for (const PackedAsset& e : AssetTable::builtIn().entries())
        QVERIFY(e.size > 0);
}

void AssetTableTest::unknownPathsAreAbsent() {
    const AssetTable& table = AssetTable::builtIn();
    // Lookup is exact: the empty path, the bare root, a changed case, a trailing slash, a missing
    // root slash, a prefix, a suffix or a directory must all miss.
    for (const char* path : {"", "/", "/nope.css", "style/app.qss", "/style/app.qss/", "/STYLE/APP.QSS",
                             "/style/app.qs", "/style/app.qss.br", "/style", "/index.html"}) {
        QVERIFY2(!table.lookup(path).has_value(), path);
        QVERIFY2(!table.contains(path), path);
    }
}

void AssetTableTest::theHostsOwnEntriesArePresent() {
    const auto& config = orv::host::kHostConfig;
    const std::optional<std::string> qss = AssetTable::builtIn().lookup(config.styleSheetPath);
    QVERIFY(qss.has_value());
    QVERIFY(qss->find("#05080d") != std::string::npos);
    const std::optional<std::string> icon = AssetTable::builtIn().lookup(config.iconPath);
    QVERIFY(icon.has_value());
    QVERIFY(icon->find("<svg") != std::string::npos);
}

void AssetTableTest::damagedEntriesAreAbsentNotCorrupt() {
    // "hello" packed by Brotli, a truncated copy, and one whose recorded plain
    // size is wrong.
    static const std::string hello = [] {
        const std::optional<std::string> qss =
            AssetTable::builtIn().lookup(orv::host::kHostConfig.styleSheetPath);
        return *qss;
    }();
    const PackedAsset& real =
        *std::find_if(AssetTable::builtIn().entries().begin(), AssetTable::builtIn().entries().end(),
                      [](const PackedAsset& e) { return e.path == "/style/app.qss"; });
    static const unsigned char garbage[] = {0xde, 0xad, 0xbe, 0xef, 0x00, 0x11};
    // All reuse the real style sheet's packed bytes except /e: /a unchanged, /b cut to half its
    // size, /c and /d claiming one byte more or fewer unpacked than it has, /e six arbitrary bytes
    // claiming 10.
    const PackedAsset entries[] = {
        {"/a", real.data, real.size, real.plainSize},
        {"/b", real.data, real.size / 2, real.plainSize},
        {"/c", real.data, real.size, real.plainSize + 1},
        {"/d", real.data, real.size, real.plainSize - 1},
        {"/e", garbage, sizeof garbage, 10},
    };
    const AssetTable table(entries);
    QCOMPARE(table.lookup("/a").value_or(""), hello);
    // A damaged or mislabelled entry must read as absent, never as partial or wrong text.
    for (const char* path : {"/b", "/c", "/d", "/e"})
        QVERIFY2(!table.lookup(path).has_value(), path);
}

QTEST_MAIN(AssetTableTest)
#include "asset_table_test.moc"

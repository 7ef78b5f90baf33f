// The result tree's nodes over a results list: placement by folder path, sibling order, top folders kept apart,
// export order, the same tree as the linear search it replaces, row by row and in one rebuild, and the index of
// names it rests on.
#include "run/results_model.h"
#include "treeview/folder_name_index.h"
#include "treeview/result_tree_model.h"
#include "treeview/run_time_text.h"
#include "widgets/image_list.h"

#include <QAbstractItemModelTester>
#include <QtTest>

#include <map>
#include <random>

using namespace quivet;

namespace {

QStringList L(std::initializer_list<const char*> items) {
    QStringList list;
    for (const char* item : items) {
        list << QString::fromUtf8(item);
    }
    return list;
}

struct Row {
    std::string path;
    int group = -1;
};

ResultRecord Record(const Row& row) {
    ResultRecord record;
    record.path = row.path;
    record.folderIndex = row.group;
    record.image = imgFolder;
    return record;
}

// The rows of `model` as nested lines: "path" at the top, "  name" one level down, and so on.
QStringList Outline(const TResultTreeModel& model, const QModelIndex& parent = {}, int depth = 0) {
    QStringList lines;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        lines << QString(depth * 2, QLatin1Char(' ')) + index.data().toString();
        lines << Outline(model, index, depth + 1);
    }
    return lines;
}

// Each row's parent row (-1 at the top) and every parent's children in order: the whole shape of a tree.
struct Shape {
    std::map<int, std::vector<int>> children; // parent row (-1: top) to child rows in order
    bool operator==(const Shape&) const = default;
};

Shape ShapeOf(const TResultTreeModel& model) {
    Shape shape;
    std::vector<QModelIndex> pending{QModelIndex()};
    while (!pending.empty()) {
        const QModelIndex parent = pending.back();
        pending.pop_back();
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex child = model.index(row, 0, parent);
            shape.children[model.ItemIndexOf(parent)].push_back(model.ItemIndexOf(child));
            pending.push_back(child);
        }
    }
    return shape;
}

// The placement as first written: for every row, a linear search of the list from its top.
Shape LinearPlacement(const std::vector<Row>& rows, bool caseBlind) {
    const Qt::CaseSensitivity cs = caseBlind ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QStringList texts;
    for (const Row& row : rows) {
        texts << QString::fromStdString(row.path);
    }
    const auto text = [&](int i) { return texts[i]; };
    const auto folderOf = [&](int i) { return texts[i].left(std::max<qsizetype>(texts[i].lastIndexOf(u'/'), 0)); };
    const auto sameTop = [&](int a, int b) {
        return rows[static_cast<std::size_t>(a)].group < 0 || rows[static_cast<std::size_t>(b)].group < 0 ||
               rows[static_cast<std::size_t>(a)].group == rows[static_cast<std::size_t>(b)].group;
    };
    std::map<int, std::vector<int>> children;
    std::vector<int> parentOf(rows.size(), -1);
    const auto place = [&](int node, int parent) {
        auto& old = children[parentOf[static_cast<std::size_t>(node)]];
        old.erase(std::find(old.begin(), old.end(), node));
        auto& siblings = children[parent];
        auto before = std::find_if(siblings.begin(), siblings.end(), [&](int sibling) {
            return QString::compare(text(sibling), text(node), Qt::CaseInsensitive) > 0;
        });
        siblings.insert(before, node);
        parentOf[static_cast<std::size_t>(node)] = parent;
    };
    const int count = static_cast<int>(rows.size());
    for (int n = 0; n < count; ++n) {
        children[-1].push_back(n);
        int e = 0;
        while (!(text(e).startsWith(text(n), cs) && sameTop(e, n))) {
            ++e;
        }
        if (e < n) {
            for (int r = e; r < n; ++r) {
                if (text(r).startsWith(text(n), cs) && sameTop(r, n) &&
                    QString::compare(folderOf(r), text(n), cs) == 0) {
                    place(r, n);
                }
            }
        } else {
            for (int p = 0; p < count; ++p) {
                if (QString::compare(text(p), folderOf(n), cs) == 0 && sameTop(p, n)) {
                    if (p < n) {
                        place(n, p);
                    }
                    break;
                }
            }
        }
    }
    Shape shape;
    for (auto& [parent, list] : children) {
        if (!list.empty()) {
            shape.children[parent] = list;
        }
    }
    return shape;
}

std::vector<Row> RandomRows(std::mt19937& random, bool groups, int maxRows, int maxDepth) {
    // Names that share prefixes and letter case, so prefixes, case twins and duplicates all come up.
    static const char* names[] = {"a", "A", "ab", "b", "B", "a b", "a.b"};
    std::uniform_int_distribution<int> name(0, 6), depth(0, maxDepth), group(0, 1), count(1, maxRows);
    std::vector<Row> rows(static_cast<std::size_t>(count(random)));
    for (Row& row : rows) {
        row.path = "/r";
        for (int d = depth(random); d > 0; --d) {
            row.path += std::string("/") + names[name(random)];
        }
        row.group = groups ? group(random) : -1;
    }
    return rows;
}

class TreeFixture {
public:
    explicit TreeFixture(bool caseBlind = false) : tree(list, Images(), caseBlind) {}
    void Fill(const std::vector<Row>& rows) {
        std::vector<ResultRecord> records;
        for (const Row& row : rows) {
            records.push_back(Record(row));
        }
        list.Append(std::move(records));
    }
    // Rows arriving one by one during a run in tree mode.
    void Arrive(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            list.Append({Record(row)});
            tree.AddRows(list.Count() - 1, list.Count() - 1);
        }
        tree.Publish();
    }

    // Made once: the icon theme is slow to ask.
    static const ImageList& Images() {
        static const ImageList images;
        return images;
    }
    TResultsModel list{Images()};
    TResultTreeModel tree;
};

} // namespace

class ResultTreeModelTest : public QObject {
    Q_OBJECT

private slots:
    void foldersNestUnderTheirParents_data();
    void foldersNestUnderTheirParents();
    void sameTreeAsTheLinearSearch_data();
    void sameTreeAsTheLinearSearch();
    void flatModeKeepsListOrder();
    void sameTreeAfterTheListIsSortedOrCleared();
    void longPathsKeepTheirText();
    void exportListsParentsFirstSiblingsByName();
    void modelStaysConsistentWhileRowsArrive();
    void nameIndexKeepsItsOrderAcrossBlocks();
    void timeTexts();
};

void ResultTreeModelTest::foldersNestUnderTheirParents_data() {
    QTest::addColumn<bool>("caseBlind");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QList<int>>("groups");
    QTest::addColumn<QStringList>("outline");
    QTest::newRow("a folder after everything inside it")
        << false << L({"/A/B/C", "/A/B", "/A"}) << QList<int>{} << L({"/A", "  B", "    C"});
    // On POSIX /A/b and /A/B are two folders: the row inside /A/b stays out of /A/B.
    QTest::newRow("letter case is exact on POSIX")
        << false << L({"/A/b/x", "/A/B", "/A"}) << QList<int>{} << L({"/A/b/x", "/A", "  B"});
    QTest::newRow("letter case ignored where the platform ignores it")
        << true << L({"/A/b/x", "/A/B", "/A"}) << QList<int>{} << L({"/A", "  B", "    x"});
    QTest::newRow("a prefix sibling is not adopted")
        << false << L({"/A/BC", "/A/B", "/A"}) << QList<int>{} << L({"/A", "  B", "  BC"});
    QTest::newRow("a parent listed earlier takes a later child")
        << false << L({"/A", "/A/c", "/A/b"}) << QList<int>{} << L({"/A", "  b", "  c"});
    QTest::newRow("siblings by name, letter case ignored")
        << false << L({"/A/b", "/A/C", "/A/a", "/A"}) << QList<int>{} << L({"/A", "  a", "  b", "  C"});
    // The same folder twice in a folder list: each copy keeps its own rows.
    QTest::newRow("two overlapping top folders never mix")
        << false << L({"/A/B", "/A", "/A/B", "/A"}) << QList<int>{0, 0, 1, 1} << L({"/A", "  B", "/A", "  B"});
}

void ResultTreeModelTest::foldersNestUnderTheirParents() {
    QFETCH(bool, caseBlind);
    QFETCH(QStringList, paths);
    QFETCH(QList<int>, groups);
    QFETCH(QStringList, outline);
    std::vector<Row> rows;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        rows.push_back({paths[i].toStdString(), groups.isEmpty() ? -1 : groups[i]});
    }
    TreeFixture live(caseBlind);
    live.tree.Rebuild(true);
    live.Arrive(rows);
    QCOMPARE(Outline(live.tree), outline);
    TreeFixture rebuilt(caseBlind);
    rebuilt.Fill(rows);
    rebuilt.tree.Rebuild(true);
    QCOMPARE(Outline(rebuilt.tree), outline);
    if (!groups.isEmpty()) {
        // Every child belongs to its parent's top folder.
        const QModelIndex first = rebuilt.tree.index(0, 0);
        const QModelIndex second = rebuilt.tree.index(1, 0);
        QCOMPARE(rebuilt.tree.ItemIndexOf(rebuilt.tree.index(0, 0, first)), 0);
        QCOMPARE(rebuilt.tree.ItemIndexOf(rebuilt.tree.index(0, 0, second)), 2);
    }
}

void ResultTreeModelTest::sameTreeAsTheLinearSearch_data() {
    QTest::addColumn<bool>("caseBlind");
    QTest::addColumn<bool>("groups");
    QTest::addColumn<int>("rounds");
    QTest::addColumn<int>("maxRows");
    QTest::addColumn<int>("maxDepth");
    QTest::newRow("exact, one folder") << false << false << 400 << 40 << 3;
    QTest::newRow("exact, folder list") << false << true << 400 << 40 << 3;
    QTest::newRow("case-blind, one folder") << true << false << 400 << 40 << 3;
    QTest::newRow("case-blind, folder list") << true << true << 400 << 40 << 3;
    // Thousands of distinct paths: the index grows many times while rows arrive one by one.
    QTest::newRow("exact, long lists") << false << true << 3 << 1500 << 6;
    QTest::newRow("case-blind, long lists") << true << false << 3 << 1500 << 6;
}

void ResultTreeModelTest::sameTreeAsTheLinearSearch() {
    QFETCH(bool, caseBlind);
    QFETCH(bool, groups);
    QFETCH(int, rounds);
    QFETCH(int, maxRows);
    QFETCH(int, maxDepth);
    std::mt19937 random(20261216);
    for (int round = 0; round < rounds; ++round) {
        const std::vector<Row> rows = RandomRows(random, groups, maxRows, maxDepth);
        const Shape expected = LinearPlacement(rows, caseBlind);
        TreeFixture live(caseBlind);
        live.tree.Rebuild(true);
        live.Arrive(rows);
        TreeFixture rebuilt(caseBlind);
        rebuilt.Fill(rows);
        rebuilt.tree.Rebuild(true);
        if (!(ShapeOf(live.tree) == expected) || !(ShapeOf(rebuilt.tree) == expected)) {
            QStringList listed;
            for (const Row& row : rows) {
                listed << QStringLiteral("%1 [%2]").arg(QString::fromStdString(row.path)).arg(row.group);
            }
            QFAIL(qPrintable(QStringLiteral("round %1 differs for:\n").arg(round) + listed.join(u'\n') +
                             QStringLiteral("\nlive:\n") + Outline(live.tree).join(u'\n') +
                             QStringLiteral("\nrebuilt:\n") + Outline(rebuilt.tree).join(u'\n')));
        }
    }
}

void ResultTreeModelTest::flatModeKeepsListOrder() {
    TreeFixture fixture;
    fixture.Fill({{"/A/B"}, {"/A"}, {"/A/B/C"}});
    fixture.tree.Rebuild(false);
    QCOMPARE(Outline(fixture.tree), L({"/A/B", "/A", "/A/B/C"}));
    fixture.tree.Rebuild(true);
    QCOMPARE(Outline(fixture.tree), L({"/A", "  B", "    C"}));
}

void ResultTreeModelTest::sameTreeAfterTheListIsSortedOrCleared() {
    // The nodes read their texts from the rows: after the rows move, or are cleared and refilled, the tree is the
    // one the linear search builds from the rows in their new order.
    std::mt19937 random(20261217);
    TreeFixture fixture;
    for (const int column : {0, 0, 1}) {
        fixture.list.Clear();
        fixture.tree.Rebuild(true);
        QCOMPARE(fixture.tree.rowCount(), 0);
        fixture.Fill(RandomRows(random, true, 300, 4));
        fixture.list.SortByColumn(column, column == 0);
        std::vector<Row> sorted;
        for (int row = 0; row < fixture.list.Count(); ++row) {
            sorted.push_back({fixture.list.Row(row).path, fixture.list.Row(row).folderIndex});
        }
        fixture.tree.Rebuild(true);
        QVERIFY(ShapeOf(fixture.tree) == LinearPlacement(sorted, false));
        fixture.tree.Rebuild(false);
        QCOMPARE(fixture.tree.index(0, 0).data().toString(), QString::fromStdString(sorted.front().path));
    }
}

void ResultTreeModelTest::longPathsKeepTheirText() {
    // Paths far longer than usual, together more than the model keeps in one block of text, and one longer
    // than a block: every node still shows its own path.
    std::vector<Row> rows;
    for (int i = 0; i < 3000; ++i) {
        rows.push_back({"/r/" + std::string(static_cast<std::size_t>(300 + i % 97), static_cast<char>('a' + i % 26)) +
                        std::to_string(i)});
    }
    rows.push_back({"/r/" + std::string(std::size_t{3} << 20, 'z')});
    rows.push_back({"/r"});
    for (const bool treeMode : {false, true}) {
        TreeFixture fixture;
        fixture.Fill(rows);
        fixture.tree.Rebuild(treeMode);
        std::vector<QModelIndex> pending{QModelIndex()};
        int seen = 0;
        while (!pending.empty()) {
            const QModelIndex parent = pending.back();
            pending.pop_back();
            for (int row = 0; row < fixture.tree.rowCount(parent); ++row) {
                const QModelIndex child = fixture.tree.index(row, 0, parent);
                const std::string& path = rows[static_cast<std::size_t>(fixture.tree.ItemIndexOf(child))].path;
                QCOMPARE(child.data(Qt::ToolTipRole).toString(), QString::fromStdString(path));
                pending.push_back(child);
                ++seen;
            }
        }
        QCOMPARE(seen, static_cast<int>(rows.size()));
    }
}

void ResultTreeModelTest::exportListsParentsFirstSiblingsByName() {
    TreeFixture fixture;
    fixture.Fill({{"/A/b/y"}, {"/A/b"}, {"/A/C"}, {"/A/a"}, {"/A"}});
    fixture.tree.Rebuild(true);
    // Collapsed or not, every node is written, each as the row's own line (full path, mark, dates).
    QCOMPARE(QString::fromStdString(fixture.tree.ExportRows(ExportFormat::Tsv)),
             QStringLiteral("\t/A\t\t\t\t\r\n\t/A/a\t\t\t\t\r\n\t/A/b\t\t\t\t\r\n\t/A/b/y\t\t\t\t\r\n"
                            "\t/A/C\t\t\t\t\r\n"));
    QCOMPARE(QString::fromStdString(fixture.tree.ExportRows(ExportFormat::Csv)).section(QStringLiteral("\r\n"), 0, 0),
             QStringLiteral("\"\",\"/A\",\"\",\"\",\"\",\"\""));
}

void ResultTreeModelTest::modelStaysConsistentWhileRowsArrive() {
    TreeFixture fixture;
    QAbstractItemModelTester tester(&fixture.tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fixture.tree.Rebuild(true);
    fixture.Arrive({{"/A/B/C"}, {"/A/B/D"}, {"/A/B"}, {"/A/E"}, {"/A"}});
    QCOMPARE(Outline(fixture.tree), L({"/A", "  B", "    C", "    D", "  E"}));
    fixture.tree.Rebuild(false);
    QCOMPARE(fixture.tree.rowCount(), 5);
    fixture.tree.Clear();
    QCOMPARE(fixture.tree.rowCount(), 0);
}

void ResultTreeModelTest::nameIndexKeepsItsOrderAcrossBlocks() {
    // Enough items for blocks to split at their ends and in their middles: items come folder by folder, as a run
    // reports them, then anywhere, each after its twins. The index holds them in the order a stable sort gives,
    // and a lookup finds the first item not less than its key, or greater.
    std::mt19937 random(20261217);
    std::vector<std::string> names;
    FolderNameIndex index([&](std::uint32_t id) { return std::string_view(names[id]); });
    using Key = std::pair<std::uint32_t, std::string>;
    std::vector<std::pair<Key, std::uint32_t>> added;
    const auto randomName = [&] {
        std::string name(1 + random() % 3, 'a');
        for (char& c : name) {
            c = static_cast<char>('a' + random() % 4);
        }
        return name;
    };
    for (std::uint32_t id = 0; id < 30000; ++id) {
        const std::uint32_t folder = id < 15000 ? id / 100 : static_cast<std::uint32_t>(random() % 200);
        names.push_back(randomName());
        index.Insert(index.UpperBound(folder, names.back()), {folder, id});
        added.push_back({{folder, names.back()}, id});
    }
    std::stable_sort(added.begin(), added.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    FolderNameIndex::Cursor at = index.LowerBound(0, "");
    for (const auto& [key, id] : added) {
        QVERIFY(!index.AtEnd(at));
        QCOMPARE(index.At(at).id, id);
        at = index.Next(at);
    }
    QVERIFY(index.AtEnd(at));
    for (int lookup = 0; lookup < 2000; ++lookup) {
        const Key key{static_cast<std::uint32_t>(random() % 201), randomName()};
        const auto lower = std::lower_bound(added.begin(), added.end(), key,
                                            [](const auto& item, const Key& k) { return item.first < k; });
        const auto upper = std::upper_bound(added.begin(), added.end(), key,
                                            [](const Key& k, const auto& item) { return k < item.first; });
        for (const auto& [expected, found] : {std::pair(lower, index.LowerBound(key.first, key.second)),
                                              std::pair(upper, index.UpperBound(key.first, key.second))}) {
            QCOMPARE(index.AtEnd(found), expected == added.end());
            if (expected != added.end()) {
                QCOMPARE(index.At(found).id, expected->second);
            }
        }
    }
}

void ResultTreeModelTest::timeTexts() {
    QCOMPARE(RunningTimeText(3 * 3600000 + 4 * 60000 + 5250), QStringLiteral("03:04:05"));
    QCOMPARE(FinishedRunText(QStringLiteral("終了しました。"), 1234, 65250, QLocale(QLocale::Japanese, QLocale::Japan)),
             QStringLiteral("終了しました。（1,234 個、00:01:05.250 秒）"));
    QCOMPARE(FinishedRunText(QStringLiteral("中止しました。"), 2, 3250, QLocale::c()),
             QStringLiteral("中止しました。（2 個、00:00:03.250 秒）"));
}

QTEST_MAIN(ResultTreeModelTest)
#include "result_tree_model_test.moc"

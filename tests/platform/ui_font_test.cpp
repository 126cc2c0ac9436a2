// Japanese text in the interface's bold type is drawn with a bold Japanese face.

#include "ui_font.h"

#include <QApplication>
#include <QGlyphRun>
#include <QTextLayout>
#include <QtTest>

class UIFontTest : public QObject {
    Q_OBJECT

private slots:
    void japaneseTextHasItsOwnWeight_data() {
        QTest::addColumn<bool>("bold");
        QTest::newRow("bold") << true;
        QTest::newRow("regular") << false;
    }
    void japaneseTextHasItsOwnWeight() {
        QFETCH(bool, bold);
        InstallInterfaceFonts();
        QTextLayout layout(QStringLiteral("ファイルを選択 Select"), UIFont(17, bold));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        // Latin letters keep the interface's own face; Japanese ones take the Japanese face.
        QStringList faces;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            const QRawFont face = run.rawFont();
            faces << face.familyName();
            QCOMPARE(face.weight() >= QFont::Bold, bold);
        }
        QVERIFY(faces.contains(QLatin1String(kJapaneseFace)));
        QVERIFY(faces.contains(QFontInfo(QFont()).family()));
        QVERIFY(QFontInfo(QFont()).family() != QLatin1String(kJapaneseFace));
    }
};

QTEST_MAIN(UIFontTest)
#include "ui_font_test.moc"

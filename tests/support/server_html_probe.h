#pragma once

// Server HTML that names this machine's files, and what a document made of it kept: for the tests
// that check that such HTML loads nothing local.

#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

// The picture saved on this machine that the HTML names; none shown may have its size.
inline QSize localPictureSize()
{
    return QSize(20, 20);
}

// A page holding `text`, a style sheet and a picture saved in `dir` (named by a file URL and by
// its path), a share, a device file and the picture at `remote`: five pictures in all. Empty when
// the local picture cannot be saved.
inline QString htmlNamingLocalFiles(const QString& dir, const QString& remote, const QString& text)
{
    QImage red(localPictureSize(), QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString local = QDir(dir).filePath(QStringLiteral("local.png"));
    if (!red.save(local))
        return {};
    return QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"%1\"></head><body><p>%4</p>"
                          "<img src=\"%1\"><img src=\"\\\\localhost\\share\\a.png\">"
                          "<img src=\"/dev/zero\"><img src=\"%2\"><img src=\"%3\"></body></html>")
        .arg(QUrl::fromLocalFile(local).toString(), local, remote, text);
}

// The name of every picture in `doc`, one per picture, in reading order.
inline QStringList pictureNames(const QTextDocument* doc)
{
    QStringList names;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                for (int i = 0; i < it.fragment().length(); ++i) // one character per picture
                    names << it.fragment().charFormat().toImageFormat().name();
    return names;
}

// What a document made of htmlNamingLocalFiles() kept: five pictures, each named by the academy's
// host (`root`) or by nothing, none of them the local picture, the one at `remote` among them.
inline void verifyNothingLocal(const QTextDocument* doc, const QString& root, const QString& remote)
{
    const QStringList names = pictureNames(doc);
    QCOMPARE(names.size(), 5);
    for (const QString& name : names) {
        QVERIFY2(name.isEmpty() || name.startsWith(root), qPrintable(name));
        const QImage shown = doc->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
        QVERIFY(shown.size() != localPictureSize());
    }
    QVERIFY(names.contains(remote));
    QVERIFY(names.contains(root + QStringLiteral("dev/zero")));
}

// For a _data slot: links of server HTML, and whether each goes to the system's opener (the
// browser or the mail client) or is not followed.
inline void addServerLinkRows()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << QStringLiteral("https://darvel.academy/help") << true;
    QTest::newRow("mailto") << QStringLiteral("mailto:help@darvel.academy") << true;
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("own scheme") << QStringLiteral("darvelacademy://open/access_course/X") << false;
}

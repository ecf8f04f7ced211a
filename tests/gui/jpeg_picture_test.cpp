// The About window's pictures as they are loaded: a damaged or missing file gives no
// picture, an empty box, rather than a failure.
#include "gui/dialogs/jpeg_picture.h"
#include "scratch_folder.h"

#include <QByteArray>
#include <QFile>
#include <QPixmap>
#include <QString>

#include <gtest/gtest.h>

TEST(JpegPicture, DamagedPictureGivesAnEmptyBox) {
    QFile logo(QStringLiteral(":/images/marbleck.jpg"));
    ASSERT_TRUE(logo.open(QIODevice::ReadOnly));
    const QByteArray bytes = logo.readAll();
    const TScratchFolder scratch;
    const QString truncated = QString::fromStdString(
        scratch.Write("truncated.jpg", bytes.left(bytes.size() / 2).toStdString()));
    EXPECT_TRUE(JpegPicture(truncated).isNull());
    EXPECT_TRUE(
        JpegPicture(QString::fromStdString((scratch.Path() / "missing.jpg").string())).isNull());
    EXPECT_FALSE(JpegPicture(QStringLiteral(":/images/donate.jpg")).isNull());
}

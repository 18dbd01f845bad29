// The game's pictures: each one is compiled in, renders at the size the
// screens lay it out in, and the cache and the hand pointer behave.

#include <QImage>
#include <QPixmap>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/pictures.h"

namespace {

// A picture's resource name without its extension, and the size the screens lay it out at. The
// SVG's default size must equal that size.
struct PictureCase {
    const char* name;
    QSize size;
};

// Lets gtest name a failing case by its picture instead of printing the bytes of its QSize.
void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class EveryPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(EveryPicture, IsAValidDrawingOfItsLayoutSize)
{
    const PictureCase& c = GetParam();
    // Reads the SVG straight from the compiled-in resources, so a missing or malformed file leaves
    // the renderer invalid.
    QSvgRenderer renderer(QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(c.name)));
    ASSERT_TRUE(renderer.isValid());
    // Drawn at another size, a picture would come out stretched.
    EXPECT_EQ(renderer.defaultSize(), c.size);
}

TEST_P(EveryPicture, RendersNonBlankAtItsSize)
{
    const PictureCase& c = GetParam();
    // The device-independent size is compared, so a pixmap rendered with more pixels on a high-DPI
    // screen still matches.
    const QPixmap pixmap = picture(QLatin1String(c.name), c.size);
    ASSERT_FALSE(pixmap.isNull());
    EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), c.size);

    const QImage image = pixmap.toImage();
    // The centre pixel must be fully opaque, which catches a render that came out transparent.
    EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255)
        << "the middle of the picture is not painted";
}

INSTANTIATE_TEST_SUITE_P(Pictures, EveryPicture,
                         ::testing::Values(PictureCase{"splash_background", {536, 284}},
                                           PictureCase{"goodbye_background", {640, 339}},
                                           PictureCase{"license_plate", {158, 79}},
                                           PictureCase{"chalk_board", {619, 205}},
                                           PictureCase{"status_bar", {646, 27}},
                                           PictureCase{"correct_banner", {278, 72}},
                                           PictureCase{"incorrect_banner", {250, 36}},
                                           PictureCase{"start_button", {42, 42}},
                                           PictureCase{"start_backdrop", {110, 89}},
                                           PictureCase{"score_panel_left", {178, 346}},
                                           PictureCase{"score_panel_rank", {178, 346}},
                                           PictureCase{"hand_pointer", {32, 32}},
                                           PictureCase{"happy_face", {32, 32}},
                                           PictureCase{"sign_in_icon", {32, 32}},
                                           PictureCase{"app_icon", {64, 64}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The name may be given with or without the .svg suffix.
TEST(Pictures, NameMayCarryTheSvgExtension)
{
    EXPECT_FALSE(picture(QStringLiteral("happy_face.svg"), {32, 32}).isNull());
}

// Equal cache keys mean the second call returned the same pixmap. A doubled size is rendered
// separately, at 316 by 158.
TEST(Pictures, SameNameAndSizeComesFromTheCache)
{
    const QPixmap first = picture(QStringLiteral("license_plate"), {158, 79});
    const QPixmap again = picture(QStringLiteral("license_plate"), {158, 79});
    const QPixmap larger = picture(QStringLiteral("license_plate"), {316, 158});
    EXPECT_EQ(first.cacheKey(), again.cacheKey());
    EXPECT_NE(first.cacheKey(), larger.cacheKey());
    EXPECT_EQ(larger.deviceIndependentSize().toSize(), QSize(316, 158));
}

// qInstallMessageHandler takes only a plain function, so the handler collects into this global,
// which the test clears first.
std::vector<QString> captured_warnings;

// Keeps only warnings; every other message type is dropped.
void capture_warnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        captured_warnings.push_back(message);
}

TEST(Pictures, UnknownNameGivesNullAndWarnsOnce)
{
    captured_warnings.clear();
    // The previous handler is put back straight after the two calls, before any assertion can end
    // the test early.
    const QtMessageHandler previous = qInstallMessageHandler(capture_warnings);
    const QPixmap first = picture(QStringLiteral("no_such_picture"), {10, 10});
    const QPixmap second = picture(QStringLiteral("no_such_picture"), {10, 10});
    qInstallMessageHandler(previous);

    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    // Two requests for the same unknown name must produce a single warning, and that warning names
    // the picture.
    ASSERT_EQ(captured_warnings.size(), 1u);
    EXPECT_TRUE(captured_warnings.front().contains(QLatin1String("no_such_picture")));
}

TEST(Pictures, EmptySizeGivesNull)
{
    // A zero width alone is enough to give a null pixmap.
    EXPECT_TRUE(picture(QStringLiteral("happy_face"), {0, 32}).isNull());
}

TEST(Pictures, HandPointerClicksWithItsFingertip)
{
    const QCursor cursor = hand_pointer();
    ASSERT_FALSE(cursor.pixmap().isNull());
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    // The hot spot sits 11 pixels in and 1 pixel down.
    EXPECT_EQ(cursor.hotSpot(), QPoint(11, 1));

    // The fingertip's outline is right at the hot spot; the corner beside it
    // is empty, so the hot spot is not somewhere in the palm.
    const QImage hand = cursor.pixmap().toImage();
    EXPECT_GT(qAlpha(hand.pixel(11, 1)), 128);
    EXPECT_EQ(qAlpha(hand.pixel(1, 1)), 0);
}

TEST(Pictures, AppIconOffersSmallAndLargeSizes)
{
    const QIcon icon = app_icon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    // The icon must offer both 16 by 16 and 256 by 256 among its sizes.
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(256, 256)));
}

} // namespace

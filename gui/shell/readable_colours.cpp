/*
 * Rewrites the colour settings in the style sheets of a window and its controls to suit the
 * background behind each. KeepColoursReadable makes one pass at once and leaves an event filter
 * that repeats it when the application's palette changes. Each pass starts from the original
 * sheet, kept as a property on the control, so replacements never build on earlier ones. The
 * contrast ratio decides both whether a background counts as dark and how far a colour must be
 * lightened.
 */
#include "gui/shell/readable_colours.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Undoes the sRGB curve of a channel between 0 and 1; the weights in Luminance hold only for
// linear light.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
           0.0722 * Linear(colour.blueF());
}

// Mixes colour with white by share (0 to 1).
QColor Lightened(const QColor& colour, double share) {
    // With a share of 0.5, a channel of 0 becomes 128 (127.5 rounded up) and one of 255 stays 255.
    const auto mix = [share](int channel) {
        return static_cast<int>(std::lround(channel + (255 - channel) * share));
    };
    return QColor(mix(colour.red()), mix(colour.green()), mix(colour.blue()));
}

// "rgb(0, 0, 255)", "black", "#0000ff": the colours the layouts' style sheets name.
QColor StyleSheetColour(const QString& text) {
    static const QRegularExpression rgb(
        QStringLiteral(R"(^rgb\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*\)$)"));
    const QRegularExpressionMatch match = rgb.match(text.trimmed());
    if (match.hasMatch())
        return QColor(match.captured(1).toInt(), match.captured(2).toInt(),
                      match.captured(3).toInt());
    // Text that names no colour gives an invalid one, which ApplyReadableColours leaves as it
    // stands in the sheet.
    return QColor::fromString(text.trimmed());
}

// The background and the palette's own text colour behind a control's text.
void BackgroundOf(const QWidget* control, const QString& styleSheet, QColor& background,
                  QColor& text) {
    const QPalette palette = QApplication::palette(control);
    if (styleSheet.contains(QStringLiteral("background-color: palette(button)"))) {
        background = palette.color(QPalette::Button);
        text = palette.color(QPalette::ButtonText);
    } else if (qobject_cast<const QLineEdit*>(control) != nullptr) {
        background = palette.color(QPalette::Base);
        text = palette.color(QPalette::Text);
    } else {
        background = palette.color(QPalette::Window);
        text = palette.color(QPalette::WindowText);
    }
}

// The layouts' own style sheets are kept, to go back to on a light background.
constexpr const char* kFixedStyleSheet = "fixedStyleSheet";

void ApplyReadableColours(QWidget* window) {
    // The lookbehind keeps "background-color:" from matching; the capture is the value alone, up
    // to the next ";" or "}".
    static const QRegularExpression colourSetting(QStringLiteral(R"((?<![-\w])color:\s*([^;}]+))"));
    QList<QWidget*> controls = window->findChildren<QWidget*>();
    controls.prepend(window);
    for (QWidget* control : controls) {
        QVariant fixed = control->property(kFixedStyleSheet);
        // The sheet is stored at the first pass that finds one. Later passes must read the
        // property, because styleSheet() may by then hold replaced colours.
        if (!fixed.isValid()) {
            if (control->styleSheet().isEmpty())
                continue;
            fixed = control->styleSheet();
            control->setProperty(kFixedStyleSheet, fixed);
        }
        const QString sheet = fixed.toString();
        QColor background, text;
        BackgroundOf(control, sheet, background, text);
        QString readable = sheet;
        if (IsDarkBackground(background)) {
            // From the end, so that the places of the earlier settings stay.
            QList<QRegularExpressionMatch> settings;
            for (const QRegularExpressionMatch& match : colourSetting.globalMatch(sheet))
                settings.prepend(match);
            for (const QRegularExpressionMatch& match : settings) {
                const QColor colour = StyleSheetColour(match.captured(1));
                if (colour.isValid())
                    readable.replace(match.capturedStart(1), match.capturedLength(1),
                                     ReadableColour(colour, background, text).name());
            }
        }
        // On a light background readable is still the original sheet, so this also undoes an
        // earlier dark pass. Setting a sheet makes Qt restyle the control, hence the comparison
        // first.
        if (control->styleSheet() != readable)
            control->setStyleSheet(readable);
    }
}

// Applies the colours again when the desktop's theme changes the application's palette.
class TColourKeeper : public QObject {
public:
    // As a child of the window the filter is destroyed with it, so window_ does not outlive its
    // target.
    explicit TColourKeeper(QWidget* window) : QObject(window), window_(window) {
        qApp->installEventFilter(this);
    }
    // The application hears of a new palette first, once.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
            ApplyReadableColours(window_);
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double lighter = std::max(Luminance(a), Luminance(b));
    const double darker = std::min(Luminance(a), Luminance(b));
    // White on black gives 1.05 / 0.05 = 21, and two equal colours give 1.
    return (lighter + 0.05) / (darker + 0.05);
}

bool IsDarkBackground(const QColor& background) {
    return ContrastRatio(background, Qt::white) > ContrastRatio(background, Qt::black);
}

QColor ReadableColour(const QColor& fixed, const QColor& background, const QColor& paletteText) {
    if (!IsDarkBackground(background))
        return fixed;
    // Lightened black would only be grey, so the palette's text colour is preferred; if that lacks
    // contrast too, black goes through the steps below.
    if (fixed == QColor(Qt::black) && ContrastRatio(paletteText, background) >= kLeastContrast)
        return paletteText;
    // The least lightening that reads, so that blue stays blue and red stays red.
    constexpr int kSteps = 64;
    // Step 0 tries the colour unchanged and the last step mixes in 63/64 white; pure white is left
    // for the return after the loop.
    for (int step = 0; step < kSteps; ++step) {
        const QColor lighter = Lightened(fixed, static_cast<double>(step) / kSteps);
        if (ContrastRatio(lighter, background) >= kLeastContrast)
            return lighter;
    }
    return QColor(Qt::white);
}

void KeepColoursReadable(QWidget* window) {
    ApplyReadableColours(window);
    new TColourKeeper(window); // owned by the window
}

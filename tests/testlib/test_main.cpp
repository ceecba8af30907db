// Shared test entry point: French locale, offscreen windows, a fixed style and hash seed.
#include <QApplication>
#include <QLocale>
#include <QStyleFactory>
#include <gmock/gmock.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_HASH_SEED", "0");
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}

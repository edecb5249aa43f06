// The look every window shares: dialog buttons without icons, a Song face
// where SimSun is named, Chinese interface texts with locale-free numbers in
// statements, and lines broken where the fixed labels expect them.
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QProxyStyle>
#include <QTest>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/format.h"
#include "shell/interface_locale.h"
#include "shell/qt_ui_host.h"
#include "shell/shell_font.h"
#include "shell/shell_style.h"
#include "shell/sync_option_form.h"
#include "shell/wrap_label.h"
#include "shell_tests.h"

namespace quillo::test {
namespace {

// A desktop theme that puts icons on dialog buttons, as some X11 desktops do.
class IconsOnButtonsStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

QStringList ButtonsWithIcons(const QList<QAbstractButton*>& buttons) {
  QStringList named;
  for (QAbstractButton* button : buttons) {
    if (!button->icon().isNull()) named << button->text();
  }
  return named;
}

}  // namespace

class ShellAppearanceTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { QApplication::setStyle(new TShellStyle); }

  // The check can see icons at all: under the icon theme alone they appear.
  void ThemeWithButtonIconsShowsThem() {
    QApplication::setStyle(new IconsOnButtonsStyle);
    auto box = BuildMessageBox("是否继续？", "", 36);
    QVERIFY(!ButtonsWithIcons(box->buttons()).isEmpty());
  }

  void DialogButtonsCarryNoIcons() {
    QApplication::setStyle(new TShellStyle(new IconsOnButtonsStyle));
    for (int flags : {16, 36, 48, 3}) {
      auto box = BuildMessageBox("文本", "标题", flags);
      QCOMPARE(ButtonsWithIcons(box->buttons()), QStringList());
    }
    TSyncOptionFm form;
    const auto boxes = form.dlgOpen->findChildren<QDialogButtonBox*>();
    QVERIFY(!boxes.isEmpty());
    for (QDialogButtonBox* buttons : boxes) {
      QCOMPARE(ButtonsWithIcons(buttons->buttons()), QStringList());
    }
  }

  void SongFaceStandsInForSimSun_data() {
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("families");
    QTest::newRow("Song and Hei faces: the Song face first")
        << QStringList{"WenQuanYi Zen Hei", "AR PL UMing CN", "DejaVu Sans"}
        << QStringList{"SimSun", "AR PL UMing CN", "WenQuanYi Zen Hei"};
    QTest::newRow("only a Hei face: it draws the text")
        << QStringList{"WenQuanYi Zen Hei", "DejaVu Sans"}
        << QStringList{"SimSun", "WenQuanYi Zen Hei"};
    QTest::newRow("the GB Song face, any letter case")
        << QStringList{"ar pl sungtil gb", "Noto Sans CJK SC"}
        << QStringList{"SimSun", "AR PL SungtiL GB", "Noto Sans CJK SC"};
    QTest::newRow("no CJK face: SimSun alone")
        << QStringList{"DejaVu Sans"} << QStringList{"SimSun"};
  }
  void SongFaceStandsInForSimSun() {
    QFETCH(QStringList, installed);
    QFETCH(QStringList, families);
    QCOMPARE(ShellFontFamilies(installed), families);
  }

  void InstalledSongFaceDrawsTheWindows() {
    if (QFontDatabase::families().contains("SimSun")) QSKIP("SimSun itself is installed");
    if (!QFontDatabase::families().contains("AR PL UMing CN")) {
      QSKIP("fonts-arphic-uming is not installed (scripts/install-deps.sh installs it)");
    }
    const QFontInfo used(ShellFont());
    QCOMPARE(used.family(), QString("AR PL UMing CN"));
    QCOMPARE(used.pixelSize(), 12);
  }

  void InterfaceLocaleIsChinese() {
    QCOMPARE(QLocale().language(), QLocale::Chinese);
    QCOMPARE(QLocale().toString(QDate(2026, 12, 12), "yyyy年M月d日 dddd"),
             QString::fromUtf8("2026年12月12日 星期六"));
  }

  // QApplication hands the user's locale to the C library; a German user's
  // decimal comma must not reach the numbers that statements are built from
  // (the engine prints and reads them with the C library).
  void StatementNumbersStayLocaleFree() {
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
      QSKIP("the de_DE.UTF-8 locale is missing (scripts/install-deps.sh makes it)");
    }
    // Format never reads the C library's locale: a period under a comma
    // locale, and still after the interface locale is chosen.
    const std::string statement = "update TBStdAcct set Rate=%f where ID=%d";
    QCOMPARE(Format(statement, {1.25, 3}),
             std::string("update TBStdAcct set Rate=1.25 where ID=3"));
    // The C library's own printing, which the engine also uses, would take
    // the comma.
    const auto printed = [](double value) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%.17g", value);
      return std::string(buffer);
    };
    QCOMPARE(printed(1.25), std::string("1,25"));
    UseChineseInterfaceLocale();
    QCOMPARE(std::string(std::setlocale(LC_NUMERIC, nullptr)), std::string("C"));
    QCOMPARE(printed(1.25), std::string("1.25"));
    QCOMPARE(std::strtod("0.5", nullptr), 0.5);
    QCOMPARE(Format(statement, {1.25, 3}),
             std::string("update TBStdAcct set Rate=1.25 where ID=3"));
    QCOMPARE(Format("%g|%.4f", {0.5, 2.0}), std::string("0.5|2.0000"));
    // The interface keeps the rest of the user's locale.
    QCOMPARE(std::string(std::setlocale(LC_TIME, nullptr)), std::string("de_DE.UTF-8"));
    std::setlocale(LC_ALL, saved.c_str());
    UseChineseInterfaceLocale();
  }

  // Lines break between any two Chinese characters or marks, as the fixed
  // labels were laid out for, and never inside a Latin word.
  void LinesBreakBetweenChineseCharacters() {
    const QFontMetrics metrics(ShellFont());
    const auto wrap = [&metrics](const char* text, const char* first_line) {
      return WrapLines(QString::fromUtf8(text), metrics,
                       metrics.horizontalAdvance(QString::fromUtf8(first_line)));
    };
    QCOMPARE(wrap("针对“Quillo家庭", "针对“Quil"), (QStringList{"针对“", "Quillo家庭"}));
    QCOMPARE(wrap("数据同步。定期", "数据同步"), (QStringList{"数据同步", "。定期"}));
    QCOMPARE(wrap("理财（Rovanta）”的", "理财（Rov"), (QStringList{"理财（", "Rovanta）", "”的"}));
    QCOMPARE(wrap("ab Quillo", "ab Qu"), (QStringList{"ab ", "Quillo"}));
    QCOMPARE(wrap("Quillo", "Q"), (QStringList{"Quillo"}));
    QCOMPARE(wrap("", "数据"), QStringList());
  }
};

static RegisterShellTest<ShellAppearanceTest> register_shell_appearance;

}  // namespace quillo::test

#include "shell_appearance_test.moc"

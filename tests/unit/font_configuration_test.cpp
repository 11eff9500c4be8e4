// SPDX-License-Identifier: MIT
// The program's own fontconfig configuration chooses and draws every font the program asks
// for as the system's configuration does, honours the user's own rules, and stands aside
// where the user chose a configuration.
#include "font_configuration.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>

namespace {

struct ConfigGone {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using Config = std::unique_ptr<FcConfig, ConfigGone>;

// What fontconfig hands Qt for a font: the file and face, and how it is to be drawn
// (hinting, antialiasing, subpixel order, LCD filter, emboldening), all of it as text.
std::string Matched(FcConfig* config, const char* family, double pixels, int weight) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixels);
  FcPatternAddInteger(pattern, FC_WEIGHT, weight);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::string text = "no match";
  if (match) {
    FcPatternDel(match, FC_PRGNAME);
    FcChar8* unparsed = FcNameUnparse(match);
    text = reinterpret_cast<const char*>(unparsed);
    FcStrFree(unparsed);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return text;
}

// The system's own configuration, as fontconfig reads it when nobody gives it another.
Config SystemConfiguration() { return Config(FcInitLoadConfigAndFonts()); }

// Every family the program draws with, the stored ones it maps onto them, and the generic
// one Qt's default font asks for; at the sizes of the captions, regular and bold.
void ExpectSameMatches(FcConfig* ours, FcConfig* system) {
  for (const char* family : {"Liberation Sans", "Liberation Serif", "DejaVu Sans", "DejaVu Serif", "Tahoma",
                             "Times New Roman", "MS Sans Serif", "Sans Serif"})
    for (double pixels : {8.0, 11.0, 13.0, 16.0, 24.0, 32.0})
      for (int weight : {FC_WEIGHT_REGULAR, FC_WEIGHT_BOLD})
        EXPECT_EQ(Matched(ours, family, pixels, weight), Matched(system, family, pixels, weight))
            << family << " at " << pixels << " px, weight " << weight;
}

// Sets a variable for as long as it lives, then puts back what was there.
class Variable {
 public:
  Variable(const char* name, const QByteArray& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), was_(qgetenv(name)) {
    qputenv(name, value);
  }
  ~Variable() {
    if (had_)
      qputenv(name_, was_);
    else
      qunsetenv(name_);
  }

 private:
  const char* name_;
  bool had_;
  QByteArray was_;
};

TEST(FontConfiguration, ChoosesAndDrawsEveryFontAsTheSystemsDoes) {
  const Config ours(forms::MakeProgramFontConfiguration());
  ASSERT_NE(ours, nullptr) << "the mapped fonts are installed, so the program's configuration is used";
  const Config system = SystemConfiguration();
  ExpectSameMatches(ours.get(), system.get());
  // It knows fewer fonts: that is what makes it quick to read.
  EXPECT_LT(FcConfigGetFonts(ours.get(), FcSetSystem)->nfont,
            FcConfigGetFonts(system.get(), FcSetSystem)->nfont);
}

TEST(FontConfiguration, HonoursTheUsersOwnRules) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".config/fontconfig")));
  QFile rules(home.filePath(QStringLiteral(".config/fontconfig/fonts.conf")));
  ASSERT_TRUE(rules.open(QIODevice::WriteOnly));
  rules.write(
      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
      "<match target=\"font\"><test name=\"family\"><string>Liberation Sans</string></test>"
      "<edit name=\"hintstyle\" mode=\"assign\"><const>hintfull</const></edit></match>\n</fontconfig>\n");
  rules.close();
  const Variable homeIsThere("HOME", home.path().toLocal8Bit());
  const Variable noXdgConfig("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
  const Config ours(forms::MakeProgramFontConfiguration());
  ASSERT_NE(ours, nullptr);
  const Config system = SystemConfiguration();
  EXPECT_NE(Matched(ours.get(), "Liberation Sans", 16, FC_WEIGHT_REGULAR).find("hintstyle=3"),
            std::string::npos)
      << "the user's rule gives Liberation Sans full hinting";
  ExpectSameMatches(ours.get(), system.get());
}

struct Chosen {
  const char* variable;
  const char* value;
};
class ChosenConfiguration : public testing::TestWithParam<Chosen> {};

TEST_P(ChosenConfiguration, IsLeftToFontconfig) {
  const Variable chosen(GetParam().variable, GetParam().value);
  EXPECT_EQ(forms::MakeProgramFontConfiguration(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(FontConfiguration, ChosenConfiguration,
                         testing::Values(Chosen{"FONTCONFIG_FILE", "/etc/fonts/fonts.conf"},
                                         Chosen{"FONTCONFIG_PATH", "/etc/fonts"},
                                         Chosen{"FONTCONFIG_SYSROOT", "/"}),
                         [](const testing::TestParamInfo<Chosen>& info) {
                           return std::string(info.param.variable);
                         });

}  // namespace

// SPDX-License-Identifier: MIT
#include "font_configuration.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <utility>

#include "fonts.h"

#ifdef FORMS_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace forms {

namespace {

#ifdef FORMS_HAVE_FONTCONFIG

// Where Debian's packages put the mapped families (fonts-liberation, fonts-liberation2,
// fonts-dejavu-core).
constexpr const char* kFontFolders[] = {
    "/usr/share/fonts/truetype/liberation",
    "/usr/share/fonts/truetype/liberation2",
    "/usr/share/fonts/truetype/dejavu",
};

// The system's rules that bear on the mapped families, by the name they have in its conf.d,
// where a rule is turned on by linking it there. Every rendering choice (10- and 11-:
// hinting, antialiasing, subpixel order, the LCD filter) is taken, whichever it is.
bool BearsOnMappedFonts(const QString& rule) {
  static const QStringList kRules = {
      QStringLiteral("20-unhint-small-dejavu-sans.conf"),  // small sizes drawn unhinted
      QStringLiteral("20-unhint-small-dejavu-serif.conf"),
      QStringLiteral("30-metric-aliases.conf"),  // the metric twins of the Windows fonts
      QStringLiteral("45-generic.conf"),         // which families are sans-serif, serif
      QStringLiteral("45-latin.conf"),
      QStringLiteral("49-sansserif.conf"),
      QStringLiteral("50-user.conf"),   // the user's own configuration
      QStringLiteral("51-local.conf"),  // the site's
      QStringLiteral("57-dejavu-sans.conf"),
      QStringLiteral("57-dejavu-serif.conf"),
      QStringLiteral("60-generic.conf"),  // which family a generic one prefers
      QStringLiteral("60-latin.conf"),
      QStringLiteral("90-synthetic.conf"),  // slanting and emboldening a face that lacks a style
  };
  return rule.startsWith(QLatin1String("10-")) || rule.startsWith(QLatin1String("11-")) ||
         kRules.contains(rule);
}

QString Escaped(const QString& path) { return path.toHtmlEscaped(); }

// The configuration, as the system's fonts.conf has it, with only those folders and rules.
QByteArray Configuration(const QString& systemFile) {
  QString text = QStringLiteral(
      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n");
  for (const char* folder : kFontFolders)
    if (QFileInfo(QString::fromLatin1(folder)).isDir())
      text += QStringLiteral("<dir>%1</dir>\n").arg(QLatin1String(folder));
  // The user's own fonts (fonts.conf names them as "xdg" fonts, which fontconfig reads as
  // every folder of XDG_DATA_DIRS too, the whole system's among them) and the caches.
  QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
  if (!QDir::isAbsolutePath(dataHome)) dataHome = QDir::homePath() + QStringLiteral("/.local/share");
  text += QStringLiteral("<dir>%1/fonts</dir>\n").arg(Escaped(dataHome));
  text += QStringLiteral(
      "<dir>~/.fonts</dir>\n"
      "<cachedir>/var/cache/fontconfig</cachedir>\n<cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
      "<cachedir>~/.fontconfig</cachedir>\n");
  // fonts.conf's own rules: the names of the generic families, and files a package
  // upgrade leaves half written.
  for (const auto& [from, to] : {std::pair{"mono", "monospace"}, std::pair{"sans serif", "sans-serif"},
                                 std::pair{"sans", "sans-serif"}, std::pair{"system ui", "system-ui"}})
    text += QStringLiteral(
                "<match target=\"pattern\"><test qual=\"any\" name=\"family\"><string>%1</string></test>"
                "<edit name=\"family\" mode=\"assign\" binding=\"same\"><string>%2</string></edit></match>\n")
                .arg(QLatin1String(from), QLatin1String(to));
  text += QStringLiteral(
      "<selectfont><rejectfont><glob>*.dpkg-tmp</glob></rejectfont></selectfont>\n"
      "<selectfont><rejectfont><glob>*.dpkg-new</glob></rejectfont></selectfont>\n");
  const QDir rules(QFileInfo(systemFile).absolutePath() + QStringLiteral("/conf.d"));
  for (const QString& rule :
       rules.entryList({QStringLiteral("*.conf")}, QDir::Files | QDir::Readable, QDir::Name))
    if (BearsOnMappedFonts(rule))
      text +=
          QStringLiteral("<include ignore_missing=\"yes\">%1</include>\n").arg(Escaped(rules.filePath(rule)));
  text += QStringLiteral("</fontconfig>\n");
  return text.toUtf8();
}

// Whether every mapping finds one of its families among the configuration's fonts.
bool HoldsMappedFonts(FcConfig* config) {
  FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
  if (!fonts) return false;
  QStringList families;
  for (int i = 0; i < fonts->nfont; ++i) {
    FcChar8* family = nullptr;
    for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n)
      families << QString::fromUtf8(reinterpret_cast<const char*>(family));
  }
  for (const FontMapping& mapping : FontMappings()) {
    bool found = false;
    for (const QString& family : mapping.free)
      found = found || families.contains(family, Qt::CaseInsensitive);
    if (!found) return false;
  }
  return true;
}

#endif

}  // namespace

FcConfig* MakeProgramFontConfiguration() {
#ifdef FORMS_HAVE_FONTCONFIG
  for (const char* chosen : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"})
    if (qEnvironmentVariableIsSet(chosen)) return nullptr;
  FcConfig* config = FcConfigCreate();
  if (!config) return nullptr;
  // Where the system's configuration is, and so its conf.d, without reading it.
  FcChar8* systemFile = FcConfigGetFilename(config, nullptr);
  const QByteArray text = Configuration(
      QString::fromUtf8(systemFile ? reinterpret_cast<const char*>(systemFile) : "/etc/fonts/fonts.conf"));
  FcStrFree(systemFile);
  if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(text.constData()), FcTrue) ||
      !FcConfigBuildFonts(config) || !HoldsMappedFonts(config)) {
    FcConfigDestroy(config);
    return nullptr;
  }
  return config;
#else
  return nullptr;
#endif
}

bool UseProgramFontConfiguration() {
  static const bool used = [] {  // once, whoever asks first
    FcConfig* config = MakeProgramFontConfiguration();
    if (!config) return false;
#ifdef FORMS_HAVE_FONTCONFIG
    FcConfigSetCurrent(config);
#if FC_VERSION >= 21391
    FcConfigDestroy(config);  // fontconfig holds its own reference to its current configuration
#endif
#endif
    return true;
  }();
  return used;
}

}  // namespace forms

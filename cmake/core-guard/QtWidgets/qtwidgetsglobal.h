// Placed ahead of Qt's own headers on the include path of academy_core and of the tests that link
// only the core. Every Qt Widgets header (and every module built on Widgets) includes this one first,
// so a Widgets use there stops the build here. Widgets code belongs in src/presentation, outside
// the cubit/ folders, which academy_ui builds.
#error "academy_core and its tests do not use Qt Widgets: move this code to academy_ui (src/presentation)"

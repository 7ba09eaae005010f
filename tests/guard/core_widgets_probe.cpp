// Compiled only by the build_core_refuses_widgets test, with academy_core's include path: this
// include must stop the build.
#include <QtWidgets/QWidget>

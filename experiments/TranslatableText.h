// Marks a text of the Qt-free libraries that the windows show in their own language.
#pragma once

// ULVAMIR_TRANSLATABLE("Context", "текст") is the text itself; the windows look it up with
// QCoreApplication::translate("Context", text), and tools/translations.sh collects every text
// so marked into the lab's catalogue. The command line and the files never translate them.
#define ULVAMIR_TRANSLATABLE(context, text) text

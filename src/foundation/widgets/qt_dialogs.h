// The application's dialog handler: Qt message boxes, the "Yes"/"No"
// question, file choosers and the desktop's default application.
#pragma once

#include "foundation/dialogs.h"

#include <QString>

class QFileDialog;

class qt_dialogs : public dialog_handler {
public:
    void message(const std::string& text) override;
    bool question(const std::string& text) override;
    std::vector<std::string> choose_open_files(const std::string& title, const std::string& filter,
                                               const std::string& start_folder) override;
    std::string choose_open_file(const std::string& title, const std::string& filter) override;
    std::string choose_save_file(const std::string& title, const std::string& filter,
                                 const std::string& suggested_name) override;
    bool open_in_default_app(const std::string& path) override;
};

// A chooser's name filter for a text of file-type names: the types as the
// desktop's MIME database names them ("PDF document"), then every extension
// of those types, matched in any letter case ("*.[pP][dD][fF]"). Empty when
// the text names no known type.
QString qt_name_filter(const std::string& filter);

// The folder a chooser opens in: `wanted` when it is a folder, else the
// user's desktop folder when there is one, else the home folder.
QString chooser_folder(const std::string& wanted = {});

enum class chooser_kind { open_files, open_file, save_file };

// Sets `dialog` up as the program's file chooser of that kind: its title, the
// filter's name filter, chooser_folder(start_folder) and, for a save chooser,
// the suggested name in its name field (an open chooser's is empty), and a
// width at which its detail columns show their texts whole. The seam's
// choosers run it before exec().
void configure_chooser(QFileDialog& dialog, chooser_kind kind, const std::string& title,
                       const std::string& filter, const std::string& start_folder,
                       const std::string& suggested_name = {});

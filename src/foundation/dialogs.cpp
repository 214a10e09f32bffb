/*
 * Implements the dialog seam. dialogs() returns the installed handler, or a file-local fallback
 * that prints to standard error and declines. install_dialog_handler only swaps one global pointer
 * and takes no ownership. scripted_dialogs records each call in its public vectors and takes
 * answers from the front of its queues, so a test fills the queues in the order the program will
 * ask. Its chooser methods also log the title, and each gives an empty result once its queue is
 * spent, the same as a cancelled chooser.
 */
#include "foundation/dialogs.h"

#include <cstdio>

namespace {

// Used until a window handler is installed: nothing can be shown, so
// messages go to standard error and questions are declined.
class fallback_dialogs : public dialog_handler {
public:
    void message(const std::string& text) override { std::fprintf(stderr, "message: %s\n", text.c_str()); }
    bool question(const std::string& text) override {
        std::fprintf(stderr, "question: %s\n", text.c_str());
        return false;
    }
    std::vector<std::string> choose_open_files(const std::string&, const std::string&,
                                               const std::string&) override {
        return {};
    }
    std::string choose_open_file(const std::string&, const std::string&) override { return {}; }
    std::string choose_save_file(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
    bool open_in_default_app(const std::string&) override { return false; }
};

fallback_dialogs fallback;
// Null means no handler is installed, and dialogs() then returns fallback. The pointer does not
// own its handler, so the handler must outlive its installation.
dialog_handler* current = nullptr;

template <class T>
T take_front(std::deque<T>& queue) {
    // An empty queue gives a default-constructed value, an empty string or list, which callers
    // read as a cancelled chooser.
    if (queue.empty()) return T{};
    T v = std::move(queue.front());
    queue.pop_front();
    return v;
}

} // namespace

dialog_handler& dialogs() { return current ? *current : fallback; }

void install_dialog_handler(dialog_handler* handler) { current = handler; }

void scripted_dialogs::message(const std::string& text) {
    messages.push_back(text);
    if (echo) std::fprintf(stderr, "message: %s\n", text.c_str());
}

bool scripted_dialogs::question(const std::string& text) {
    questions.push_back(text);
    if (echo) std::fprintf(stderr, "question: %s\n", text.c_str());
    // Answers are used one per question in queue order; once they are spent, each further question
    // gets default_answer.
    if (answers.empty()) return default_answer;
    bool a = answers.front();
    answers.pop_front();
    return a;
}

std::vector<std::string> scripted_dialogs::choose_open_files(const std::string& title, const std::string&,
                                                             const std::string&) {
    chooser_titles.push_back(title);
    return take_front(open_files_answers);
}

std::string scripted_dialogs::choose_open_file(const std::string& title, const std::string&) {
    chooser_titles.push_back(title);
    return take_front(open_file_answers);
}

std::string scripted_dialogs::choose_save_file(const std::string& title, const std::string&,
                                               const std::string&) {
    chooser_titles.push_back(title);
    return take_front(save_file_answers);
}

bool scripted_dialogs::open_in_default_app(const std::string& path) {
    opened.push_back(path);
    return open_succeeds;
}

// Setting a field of a settings record by the name of its control, from a
// text as a settings file holds it (check boxes "1" or "0"). A module's table
// lists its own fields and falls back on the table of the shared part.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace tessarin::imposition {

bool read_flag(const std::string& value); // "1" (or any true text) ticks

template <class S>
class setting_table {
public:
    struct row {
        const char* name;
        std::string S::*text = nullptr;
        bool S::*flag = nullptr;
    };

    setting_table(std::initializer_list<row> rows) : rows_(rows) {}
    // A table for a record derived from `Base`, reading Base's fields through `base`.
    template <class Base>
    setting_table(std::initializer_list<row> rows, const setting_table<Base>& base) : rows_(rows) {
        for (const auto& r : base.rows())
            rows_.push_back(row{r.name, r.text ? static_cast<std::string S::*>(r.text) : nullptr,
                                r.flag ? static_cast<bool S::*>(r.flag) : nullptr});
    }

    // False when no field has that name.
    bool set(S& s, const std::string& name, const std::string& value) const {
        for (const row& r : rows_) {
            if (name != r.name) continue;
            if (r.text)
                s.*r.text = value;
            else
                s.*r.flag = read_flag(value);
            return true;
        }
        return false;
    }
    bool knows(const std::string& name) const {
        for (const row& r : rows_)
            if (name == r.name) return true;
        return false;
    }
    const std::vector<row>& rows() const { return rows_; }

private:
    std::vector<row> rows_;
};

} // namespace tessarin::imposition

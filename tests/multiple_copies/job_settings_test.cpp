#include <gtest/gtest.h>

#include "multiple_copies/job_settings.h"

using namespace tessarin::multiple_copies;

TEST(job_settings, every_setting_of_the_module_is_known_by_its_control_name) {
    job_settings s;
    // The module's own settings and a sample of the shared ones land in their fields.
    const char* flags[] = {"duplex", "flip_back", "head", "turn", "tumble", "fill_blanks", "auto_rotate"};
    for (const char* name : flags) {
        EXPECT_TRUE(is_job_setting(name)) << name;
        EXPECT_TRUE(set_job_setting(s, name, "1")) << name;
    }
    EXPECT_TRUE(s.duplex && s.flip_back && s.head && s.turn && s.tumble && s.fill_blanks && s.auto_rotate);
    EXPECT_TRUE(set_job_setting(s, "job_desc", "[filename]"));
    EXPECT_EQ(s.job_desc, "[filename]");
    EXPECT_TRUE(set_job_setting(s, "unit", "in"));
    EXPECT_EQ(s.unit, "in");

    EXPECT_FALSE(is_job_setting("cut_stack")); // the single-copy module's, not this one's
    EXPECT_FALSE(set_job_setting(s, "pdf_file", "x"));
}

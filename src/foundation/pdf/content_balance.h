// What a piece of content leaves open or changed for the content after it,
// read a chunk at a time: whether a part of a page's /Contents array can be
// drawn as a form of its own (the form's Do saves and restores the graphics
// state and ends nothing that is open), and whether what comes before such a
// part allows a Do where it stands.
#pragma once

#include <cstddef>
#include <string_view>

namespace pdf_detail {

class content_balance {
public:
    // Reads the next bytes of the content; tokens may run across calls.
    void feed(std::string_view data);
    // The end of a part, which joining ends with a newline.
    void end_part() { feed("\n"); }

    // Content read from its start (the start of a part) that leaves nothing
    // behind: every token whole, no operand waiting for an operator, q, BT,
    // marked content and BX each closed, no path open, and no state operator
    // (colour, line, text state, cm, gs, clip ...) outside q ... Q. False for
    // anything it cannot read with certainty (an inline image, an unknown
    // operator, a stray token).
    bool self_contained() const;
    // Where the content read so far ends, a form may be drawn: every token
    // whole, no operand waiting, no text object or path open, and no cm or
    // gs in force. A form's box is taken in the matrix in force at its Do,
    // and so are the patterns it paints; under an ExtGState's soft mask
    // some readers draw a form otherwise than the same content joined. The
    // rest of the state it inherits as the content after it would.
    bool form_may_follow() const;

private:
    void token_end();
    void operand();
    void op(std::string_view word);

    enum lex { top, comment, word, string, hex, open_angle, close_angle };
    lex lex_ = top;
    int parens_ = 0;       // in a string: its open parentheses
    bool escaped_ = false; // in a string: after a backslash
    char word_[5] = {};    // the start of the token being read
    std::size_t word_size_ = 0;
    bool word_is_name_ = false;
    int nesting_ = 0; // open arrays and dictionaries
    std::size_t operands_ = 0;
    int saves_ = 0, marked_ = 0, compat_ = 0;
    bool text_ = false, path_ = false;
    bool changed_ = false;    // a state operator outside q ... Q
    int joins_at_ = -1;       // the q depth of the outermost cm or gs in force, or -1
    bool unbalanced_ = false; // a Q, ET, EMC or EX closing what it did not open
    bool lost_ = false;       // read no further: it cannot be read with certainty
};

} // namespace pdf_detail

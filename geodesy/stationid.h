// Station identifiers written as words of a text: a four-character name, an optional
// letter part (one or two letters A-Z, a-z, or the single character 0) and an optional
// number part (one to four digits). Words are separated by blank, '$' or ';'; a tab
// separates nothing. Words after the third are not looked at.
#pragma once
#include <string>
#include <string_view>

namespace geodesy {

// Splits id into name, letter and number fields, each keeping its own length. Name and
// letter part are left-aligned; the number part is right-aligned, or cut to its first
// characters when longer than its field. A missing or rejected part is blank; a first
// word that is not exactly four characters long leaves all three blank.
void spltid(std::string_view id, std::string& name, std::string& letter, std::string& number);

// Reads the next identifier of text from pos (0 is taken as 1) and writes it into id
// (12 characters) in the normal form: name in columns 1-4, letter part from column 6,
// number part right-aligned in 7-9 where a blank stays before it, otherwise one blank
// after the letter part (a four-digit number gives its first three digits), blanks
// elsewhere: "ABCD A  5", "ABCD A 12", "ABCD A 123", "ABCD AB 5". spltid reads the form
// back as the same parts. pos moves past the last part read, or becomes -1 at the end
// of the text. A first word that is not four characters long gives a blank id and leaves
// pos where it was; a negative pos gives a blank id.
void rdidseq(int& pos, std::string_view text, std::string& id);

// Orders two identifiers by name, then first letter, then the number part as a
// two-column right-aligned text: -1, 0 or 1. A rejected identifier has three blank parts.
int cmpid(std::string_view id1, std::string_view id2);

// As cmpid, but a blank letter part of either side matches every letter and number part
// and a blank number part matches every number part (result 0). A blank name never
// matches: a blank first name gives -1, a blank second name 1.
int cmp1id(std::string_view id1, std::string_view id2);

} // namespace geodesy

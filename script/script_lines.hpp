// The script-file line accumulator: joins the lines of a brace block, of a
// quoted text that spans lines, and of "+" continuation lines into one text,
// and hands every finished text to a poster. Comment lines begin with "/".
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zy {

class ScriptLineAccumulator {
 public:
  using Poster = std::function<void(const std::u16string& text)>;
  explicit ScriptLineAccumulator(Poster post) : m_post(std::move(post)) {}

  void Feed(std::u16string_view line);
  // Posts what is still accumulated.
  void Finish();
  // Lines that produced or joined a text.
  int LineCount() const { return m_lineCount; }

 private:
  void CountQuotesAndBraces(std::u16string_view line);

  Poster m_post;
  std::u16string m_text;
  bool m_inQuote = false;
  bool m_wasInQuote = false;
  int m_depth = 0;
  int m_previousDepth = 0;
  int m_lineCount = 0;
};

}  // namespace zy

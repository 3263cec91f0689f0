// The command vocabulary of the pages as data: each rule says how a command is recognised
// and which action of the dispatcher runs it. Rules are tried in their order; the first
// that matches wins.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kiv {

class TCommandDispatcher;

enum class RuleKind {
  Exact,       // the whole command, case-sensitive
  Prefix,      // the first characters
  SensoField,  // exactly two characters, the first "s"
  LabPassed,   // begins with "lab", is longer, ends with "+"
};

// An action answers false when the rest of the command text must not run.
using CommandAction = bool (TCommandDispatcher::*)(const std::string& command);

struct CommandRule {
  int number;
  RuleKind kind;
  std::string_view text;
  CommandAction action;
};

bool RuleMatches(const CommandRule& rule, std::string_view command);

// All rules in matching order.
std::span<const CommandRule> CommandRules();

// The first rule matching command, or nullptr when the command is unknown.
const CommandRule* FindCommandRule(std::string_view command);

}  // namespace kiv

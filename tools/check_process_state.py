#!/usr/bin/env python3
"""Checks that the logic layers hand out no process-wide state: no header of theirs
declares, at namespace scope, a variable that is not const, nor a function without
parameters that returns a reference to something it may change (a function-local static,
as Settings() once was). What a run works with comes in its run context
(context/RunContext.h); what one file keeps for itself stays in that file. core/ is left
out: it holds the process's services (the question interface, the statistics sender)."""
import re
import sys
from pathlib import Path

from source_checks import blanked, run

LAYERS = ("context", "client", "scanner", "integrity", "cleanup", "settings", "console", "net", "diagnostics",
          "frontend")
# Comments, string and character literals, and preprocessor lines say nothing here.
QUIET = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|^[ \t]*#(?:[^\n]*\\\n)*[^\n]*',
                   re.S | re.M)
NOT_A_VARIABLE = re.compile(r"^(using|typedef|namespace|class|struct|union|enum|friend|static_assert)\b")
FUNCTION = re.compile(r"^(?P<result>.*?)\b(?P<name>[\w:~]+|operator\s*\S+)\s*\((?P<parameters>[^)]*)\)")



def without_template_arguments(text: str) -> str:
    while True:
        shorter = re.sub(r"<[^<>]*>", "", text)
        if shorter == text:
            return text
        text = shorter


def judged(statement: str):
    """Why a declaration at namespace scope is process-wide state, or None."""
    bare = without_template_arguments(" ".join(statement.split()))
    bare = re.sub(r"^template\s*", "", bare)
    bare = re.sub(r"\[\[.*?\]\]\s*", "", bare)
    if not bare or NOT_A_VARIABLE.match(bare):
        return None
    function = FUNCTION.match(bare)
    if function:
        result, parameters = function.group("result").rstrip(), function.group("parameters").strip()
        if result.endswith("&") and not result.endswith("&&") and not re.search(r"\bconst\b", result):
            if parameters in ("", "void"):
                return "a function that hands out state it may change"
        return None
    declarator = bare.split("=", 1)[0]
    if re.search(r"\bconstexpr\b", declarator):
        return None
    # The variable itself is const, not only what a pointer of it points to.
    consts = [m.start() for m in re.finditer(r"\bconst\b", declarator)]
    if consts and consts[-1] > declarator.rfind("*"):
        return None
    return "a variable of the process"


def declarations(text: str):
    """Each declaration at namespace scope with the line it starts on."""
    kinds, statement, start, parentheses = [], "", None, 0
    line = 1
    for ch in text:
        if ch == "\n":
            line += 1
        if not all(k == "namespace" for k in kinds):
            # Inside a body: only its braces count.
            if ch == "{":
                kinds.append("body")
            elif ch == "}":
                kinds.pop()
                if all(k == "namespace" for k in kinds):
                    statement, start = "", None
            continue
        if start is None and not ch.isspace():
            start = line
        if ch in "()":
            parentheses += 1 if ch == "(" else -1
        if parentheses > 0 or ch not in "{};":
            # Braces between parentheses are default arguments' values.
            statement += ch
            continue
        if ch == "{":
            opener = " ".join(statement.split())
            # extern "C" reads as extern once its string is blanked.
            if re.match(r"^(inline\s+)?namespace\b|^extern$", opener):
                kinds.append("namespace")
            else:
                # A definition: a function's body, a type's, or a variable's braced value.
                yield start, statement
                kinds.append("body")
        elif ch == ";":
            yield start, statement
        elif kinds:
            kinds.pop()  # a namespace ends
        statement, start = "", None


def check(root: Path):
    problems = []
    for layer in LAYERS:
        for path in sorted((root / layer).rglob("*")):
            if path.suffix not in (".h", ".hpp"):
                continue
            for number, statement in declarations(blanked(path.read_text(encoding="utf-8"), QUIET)):
                why = judged(statement)
                if why:
                    problems.append(f"{path.relative_to(root).as_posix()}:{number}: {why} "
                                    "(a run's state comes in its run context, context/RunContext.h)")
    return problems


if __name__ == "__main__":
    sys.exit(run(check, "{} pieces of process-wide state", "no process-wide state"))

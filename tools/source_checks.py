"""What the source checkers share: blanking the parts of a C++ text that say nothing to
them, and reporting their findings with one exit code."""
import re
import sys
from pathlib import Path


def blanked(text: str, quiet: re.Pattern) -> str:
    """The text with what quiet matches blanked out, line breaks kept, so numbers stay."""
    return quiet.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def run(check, found: str, clean: str) -> int:
    """Runs check on the tree named on the command line (the current folder by default),
    prints each problem and a last line (found takes their count), and gives the exit code."""
    problems = check(Path(sys.argv[1] if len(sys.argv) > 1 else "."))
    for p in problems:
        print(p)
    print(found.format(len(problems)) if problems else clean)
    return 1 if problems else 0

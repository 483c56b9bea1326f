"""What the source checkers' tests share: one checker run on a tree that holds one planted file."""
import subprocess
import sys
import tempfile
from pathlib import Path


def run_on_planted(check: Path, file: str, content: str):
    """The checker's exit code and output on a fresh tree holding only file with content."""
    with tempfile.TemporaryDirectory() as tree:
        planted = Path(tree) / file
        planted.parent.mkdir(parents=True, exist_ok=True)
        planted.write_text(content, encoding="utf-8")
        done = subprocess.run([sys.executable, str(check), tree], capture_output=True, text=True)
        return done.returncode, done.stdout

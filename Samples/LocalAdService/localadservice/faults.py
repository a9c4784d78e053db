"""Faults staged on a chosen share of requests, drawn from a seeded generator so that a run can be repeated."""

import random
import threading
from dataclasses import dataclass

KINDS = ("refused", "status", "slow", "cut")
STATUSES = (500, 502, 503, 504)
SLOW_SECONDS = (0.5, 2.5)


@dataclass(frozen=True)
class Fault:
    """refused: the connection is reset before any answer; status: a 5xx answer and the request is not carried out;
    slow: the answer comes after delay seconds; cut: the request is carried out and its answer's body is cut off
    after the share cut_at of its bytes."""

    kind: str
    status: int = 0
    delay: float = 0.0
    cut_at: float = 0.0

    def __str__(self):
        detail = {"status": str(self.status), "slow": f"{self.delay:.2f}s", "cut": f"{self.cut_at:.2f}"}
        return self.kind + (f":{detail[self.kind]}" if self.kind in detail else "")


class FaultPlan:
    def __init__(self, share=0.0, seed=0):
        if not 0.0 <= share <= 1.0:
            raise ValueError("the share of faulty requests must lie between 0 and 1")
        self.share = share
        self.random = random.Random(seed)
        self.lock = threading.Lock()

    def draw(self):
        """The fault for the next request, or None."""
        with self.lock:
            if self.share <= 0.0 or self.random.random() >= self.share:
                return None
            kind = self.random.choice(KINDS)
            if kind == "status":
                return Fault(kind, status=self.random.choice(STATUSES))
            if kind == "slow":
                return Fault(kind, delay=self.random.uniform(*SLOW_SECONDS))
            if kind == "cut":
                return Fault(kind, cut_at=self.random.uniform(0.1, 0.9))
            return Fault(kind)

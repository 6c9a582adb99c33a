"""Many documents at once, on any concurrent.futures.Executor."""
from __future__ import annotations

from concurrent.futures import Executor
from typing import Any, Callable, Iterable, List, Optional


def studie(dokumente: Iterable[Any], funktion: Callable[[Any], Any], executor: Optional[Executor] = None) -> List[Any]:
    """funktion(dokument) für jedes Dokument, die Ergebnisse in der Reihenfolge der Dokumente. Ohne
    executor nacheinander; mit einem (ThreadPoolExecutor, ProcessPoolExecutor, dask.distributed's
    Client.get_executor() …) verteilt er die Arbeit. Für Prozesse werden die Dokumente als JSON
    übergeben; funktion muß dann pickelbar sein (eine Funktion auf Modulebene)."""
    liste = list(dokumente)
    if executor is None:
        return [funktion(d) for d in liste]
    from concurrent.futures import ThreadPoolExecutor
    if isinstance(executor, ThreadPoolExecutor):
        return list(executor.map(funktion, liste))
    from . import Dokument
    eingaben = [d.als_json() if isinstance(d, Dokument) else d for d in liste]
    return list(executor.map(_ausfuehren, eingaben, [funktion] * len(eingaben)))


def _ausfuehren(eingabe: Any, funktion: Callable[[Any], Any]) -> Any:
    from . import Dokument
    d = Dokument.aus_json(eingabe) if isinstance(eingabe, dict) else eingabe
    return funktion(d)
